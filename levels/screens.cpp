/*
 * Drives the panels from events: the win and lose panels subscribe the base `Show` to the level
 * events, and the tap panel listens to the touch handler. An override sets its own flag or
 * animation trigger at once and then calls the base, whose routine switches the children after the
 * delay. State can therefore be ahead of what is on screen. Each subscription made at creation is
 * taken back on destruction with the same object and method.
 */
#include "levels/screens.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/ui/text_label.h"
#include "input/touch_handler_2d.h"
#include "levels/level_counter.h"
#include "levels/level_events.h"

namespace Tarnwick::ForgewellFramework {

using Levels::LevelEvents;

// The delay is copied into the routine here, so changing `delayShow` afterwards affects only later
// calls.
void ScreenUI::Show() {
    start_routine(ShowCoroutine(delayShow));
}
void ScreenUI::Hide() {
    start_routine(HideCoroutine(delayHide));
}

eng::Routine ScreenUI::ShowCoroutine(float delay) {
    co_await eng::wait_seconds(delay);
    SetChildrenActive(true);
}

eng::Routine ScreenUI::HideCoroutine(float delay) {
    co_await eng::wait_seconds(delay);
    SetChildrenActive(false);
}

void ScreenUI::SetChildrenActive(bool active) {
    // Collected first, so that a change to the child list made while a child is switched cannot
    // disturb the loop.
    std::vector<eng::SceneObject*> children;
    for (eng::Transform* child : transform().children())
        children.push_back(&child->scene_object());
    for (eng::SceneObject* child : children)
        child->set_active(active);
}

void WinScreen::LoadNextLevel() {
    OnNextButton.raise();
    LevelEvents::NextLevel();
}
void WinScreen::on_create() {
    // The cast makes the object match `&ScreenUI::Show`, and `on_destroy` has to pass the same
    // pair to remove it. `Show` is virtual, so an override in this class would be the one called.
    LevelEvents::OnWinLevel.add(static_cast<ScreenUI*>(this), &ScreenUI::Show);
}
void WinScreen::on_destroy() {
    LevelEvents::OnWinLevel.remove(static_cast<ScreenUI*>(this), &ScreenUI::Show);
}

void LoseScreen::ResetLevel() {
    OnRetryButton.raise();
    LevelEvents::ResetLevel();
}
void LoseScreen::on_create() {
    LevelEvents::OnLoseLevel.add(static_cast<ScreenUI*>(this), &ScreenUI::Show);
}
void LoseScreen::on_destroy() {
    LevelEvents::OnLoseLevel.remove(static_cast<ScreenUI*>(this), &ScreenUI::Show);
}

// The flag is set before the delay runs, so a tap during `delayShow` already counts.
void TapToPlay::Show() {
    waitingForTap = true;
    ScreenUI::Show();
}

void TapToPlay::Hide() {
    // Cleared at once, so further taps during `delayHide` are ignored and `OnTapped` is not raised
    // again.
    waitingForTap = false;
    ScreenUI::Hide();
}

void TapToPlay::on_create() {
    Show();
    Inputs::TouchHandler2D::OnTapped.add(this, &TapToPlay::Tapped);
}

void TapToPlay::on_destroy() {
    Inputs::TouchHandler2D::OnTapped.remove(this, &TapToPlay::Tapped);
}

void TapToPlay::Tapped() {
    if (!waitingForTap) return;
    OnTapped.raise();
    Hide();
}

// The text is written once, at start: level number 0 reads "Level 1", and a later change of the
// number does not reach it. Without a label the panel still shows.
void LevelIndicator::on_start() {
    if (eng::ui::TextLabel* label = textLevel.get())
        label->text = "Level " + std::to_string(Levels::LevelCounter::Number() + 1);
    Show();
}

// The table follows the order of the enum values, so 4 gives "SwipeHorizontal"; a value outside 0
// to 5 falls back to "Tap". A new gesture needs an entry here, a higher bound and a name in
// `WK_ENUM_NAMES`.
const char* TutorialPanel::TypeName(TutorialType type) {
    static const char* const names[] = {"Tap", "Infinite", "DragAndDrop", "TapAndHold", "SwipeHorizontal", "SwipeVertical"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < 6 ? names[i] : "Tap";
}
void TutorialPanel::on_create() {
    // An animator that was already set is kept; otherwise the one on the panel's own object is
    // used, and with none `Show` skips the trigger.
    if (!animator) animator = eng::Ref<eng::anim::Animator>(scene_object().get_component<eng::anim::Animator>());
}
void TutorialPanel::Show() {
    IsEnableTutorial = true;
    if (eng::anim::Animator* a = animator.get()) a->set_trigger(TypeName(tutorialType));
    ScreenUI::Show();
}
void TutorialPanel::Hide() {
    IsEnableTutorial = false;
    ScreenUI::Hide();
}

}  // namespace Tarnwick::ForgewellFramework

using namespace Tarnwick::ForgewellFramework;

WK_COMPONENT(ScreenUI, "Tarnwick.ForgewellFramework.ScreenUI") {
    f.field("delayShow", &ScreenUI::delayShow);
    f.field("delayHide", &ScreenUI::delayHide);
}
WK_COMPONENT(WinScreen, "Tarnwick.ForgewellFramework.WinScreen") {
    f.base<ScreenUI>();
}
WK_COMPONENT(LoseScreen, "Tarnwick.ForgewellFramework.LoseScreen") {
    f.base<ScreenUI>();
}
WK_COMPONENT(TapToPlay, "Tarnwick.ForgewellFramework.TapToPlay") {
    f.base<ScreenUI>();
}
WK_COMPONENT(LevelIndicator, "Tarnwick.ForgewellFramework.LevelIndicator") {
    f.base<ScreenUI>();
    f.field("textLevel", &LevelIndicator::textLevel);
}
WK_ENUM_NAMES(TutorialPanel::TutorialType, "Tap", "Infinite", "DragAndDrop", "TapAndHold", "SwipeHorizontal",
              "SwipeVertical");
WK_COMPONENT(TutorialPanel, "Tarnwick.ForgewellFramework.TutorialPanel") {
    f.base<ScreenUI>();
    f.field("IsEnableTutorial", &TutorialPanel::IsEnableTutorial);
    f.field("tutorialType", &TutorialPanel::tutorialType);
    f.field("swerve", &TutorialPanel::swerve);
    f.field("pushThemOut", &TutorialPanel::pushThemOut);
}
// Registered under the method's own name, so renaming one of these methods changes the name it is
// found by.
WK_EXPOSE(TutorialPanel, Show);
WK_EXPOSE(TutorialPanel, Hide);
WK_EXPOSE(WinScreen, LoadNextLevel);
WK_EXPOSE(LoseScreen, ResetLevel);
