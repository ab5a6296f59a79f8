/*
 * Switches the looks of single step icons and rebuilds the bar for a given number of steps. Setup
 * grows the icon pool from a template, hides the surplus, resets the icons in use, and then hands
 * over to the spacing, fill and current-level code inherited from LevelBar. The final look of each
 * icon comes from that last call, so it has to follow the reset.
 */
#include "levels/bar_controller.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "foundation/read_only_attribute.h"
#include "engine/data/instantiate.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_label.h"

namespace Tarnwick::ForgewellFramework::ProgressBar {
namespace {
// An unset reference is skipped, so an icon may lack any of its three looks.
void SetActive(const eng::Ref<eng::SceneObject>& o, bool active) {
    if (eng::SceneObject* s = o.get()) s->set_active(active);
}
}  // namespace

void BarIcon::ChangeStatus(IconStatus newStatus) {
    status = newStatus;
    // Listeners run after status is stored but before the looks change: they read the new state
    // while the old picture is still active.
    OnChangeStatus.raise(newStatus);
    SetActive(normalIcon, newStatus == IconStatus::Normal);
    SetActive(completedIcon, newStatus == IconStatus::Completed);
    SetActive(currentIcon, newStatus == IconStatus::Current);
}

void BarIcon::Setup() {
    // Goes through ChangeStatus, so every reset also raises OnChangeStatus, even if the icon was
    // already normal.
    ChangeStatus(IconStatus::Normal);
    scene_object().set_active(true);
}

void BarIcon::SetLabelNumber(int n) {
    for (auto& l : labels)
        if (eng::ui::TextLabel* label = l.get()) label->text = std::to_string(n);
}

void BarIcon::ActivateLabel() {
    for (auto& l : labels)
        if (eng::ui::TextLabel* label = l.get()) label->scene_object().set_active(true);
}

void BarIcon::DeactivateLabel() {
    for (auto& l : labels)
        if (eng::ui::TextLabel* label = l.get()) label->scene_object().set_active(false);
}

// Takes the level in the chapter before the fake level, while SetCurrentLevel takes them the other
// way round; both are ints, so a swap would compile.
void BarController::Setup(int levelAmount, int currentChapterLevel, int currentFakeLevel) {
    levelsAmount = levelAmount;
    eng::ui::HorizontalLayoutGroup* layout = horizontalLayout.get();
    while (static_cast<int>(progressionIcons.size()) < levelAmount) {
        const eng::SceneObject* original = barIconTemplate.get();
        // Without a template or a layout the list can never reach the wanted length, and the loop
        // would not end.
        if (original == nullptr || layout == nullptr) break;
        eng::SceneObject& copy = eng::instantiate(*original, &layout->transform());
        progressionIcons.emplace_back(copy.get_component<BarIcon>());
    }
    // Icons left from a longer setup are hidden and kept; going from 8 steps to 5 hides icons 5 to
    // 7, and a later Setup with 8 reactivates them.
    for (int i = levelAmount; i < static_cast<int>(progressionIcons.size()); ++i)
        if (BarIcon* icon = Icon(i)) icon->scene_object().set_active(false);
    for (int i = 0; i < levelAmount; ++i)
        if (BarIcon* icon = Icon(i)) {
            // A provisional number from zero; SetCurrentLevel replaces it when labels are shown
            // and hides the labels otherwise.
            icon->SetLabelNumber(i);
            icon->Setup();
        }
    SpaceIconsAlongFill(levelAmount);
    SetFill(0);
    SetCurrentLevel(currentFakeLevel, currentChapterLevel);
}

}  // namespace Tarnwick::ForgewellFramework::ProgressBar

using namespace Tarnwick::ForgewellFramework::ProgressBar;
// The names follow the order of the enum's values, so a new state must be added at the same place
// in both.
WK_ENUM_NAMES(IconStatus, "Normal", "Current", "Completed");
WK_COMPONENT(BarIcon, "Tarnwick.ForgewellFramework.ProgressBar.BarIcon") {
    f.field("status", &BarIcon::status);
    f.field("normalIcon", &BarIcon::normalIcon);
    f.field("completedIcon", &BarIcon::completedIcon);
    f.field("currentIcon", &BarIcon::currentIcon);
    f.field("labels", &BarIcon::labels);
}
// Apart from barIconTemplate, these fields are inherited from LevelBar.
WK_COMPONENT(BarController, "Tarnwick.ForgewellFramework.ProgressBar.BarController") {
    f.field("showIconsLabel", &BarController::showIconsLabel);
    f.field("horizontalLayout", &BarController::horizontalLayout);
    f.field("fill", &BarController::fill);
    f.field("animationDuration", &BarController::animationDuration);
    f.field("levelsAmount", &BarController::levelsAmount);
    f.field("firstLabelIcon", &BarController::firstLabelIcon);
    f.field("barIconTemplate", &BarController::barIconTemplate);
    f.field("progressionIcons", &BarController::progressionIcons);
}
// What the bar shows now: set by Setup and the animations.
static const Tarnwick::Utils::ReadOnlyAttribute kReadOnly{
    "Tarnwick.ForgewellFramework.ProgressBar.BarController", {"levelsAmount", "firstLabelIcon"}};
