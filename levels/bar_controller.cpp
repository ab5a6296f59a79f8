#include "levels/bar_controller.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "foundation/read_only_attribute.h"
#include "engine/data/instantiate.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace Tarnwick::ForgewellFramework::ProgressBar {
namespace {
void SetActive(const eng::Ref<eng::SceneObject>& o, bool active) {
    if (eng::SceneObject* s = o.get()) s->set_active(active);
}
}  // namespace

void BarIcon::ChangeStatus(IconStatus newStatus) {
    status = newStatus;
    OnChangeStatus.raise(newStatus);
    SetActive(normalIcon, newStatus == IconStatus::Normal);
    SetActive(completedIcon, newStatus == IconStatus::Completed);
    SetActive(currentIcon, newStatus == IconStatus::Current);
}

void BarIcon::Setup() {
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

BarIcon* BarController::Icon(int i) const {
    if (i < 0 || i >= static_cast<int>(progressionIcons.size())) return nullptr;
    return progressionIcons[static_cast<std::size_t>(i)].get();
}

void BarController::SetFill(float amount) {
    if (eng::ui::Image* f = fill.get()) f->fill_amount = amount;
}

void BarController::Setup(int levelAmount, int currentChapterLevel, int currentFakeLevel) {
    levelsAmount = levelAmount;
    eng::ui::HorizontalLayoutGroup* layout = horizontalLayout.get();
    while (static_cast<int>(progressionIcons.size()) < levelAmount) {
        const eng::SceneObject* original = barIconTemplate.get();
        if (original == nullptr || layout == nullptr) break;
        eng::SceneObject& copy = eng::instantiate(*original, &layout->transform());
        progressionIcons.emplace_back(copy.get_component<BarIcon>());
    }
    for (int i = levelAmount; i < static_cast<int>(progressionIcons.size()); ++i)
        if (BarIcon* icon = Icon(i)) icon->scene_object().set_active(false);
    for (int i = 0; i < levelAmount; ++i)
        if (BarIcon* icon = Icon(i)) {
            icon->SetLabelNumber(i);
            icon->Setup();
        }
    // Icons 100 wide, from one end of the fill to the other (a single step has no spacing).
    const eng::ui::Image* f = fill.get();
    if (layout != nullptr && f != nullptr && levelAmount > 1) {
        const auto* rect = f->scene_object().get_component<eng::ui::RectTransform>();
        const float width = rect ? rect->size().x : 0.0f;
        layout->spacing =
            (width - static_cast<float>(levelAmount - 1) * 100.0f) / static_cast<float>(levelAmount - 1);
    }
    SetFill(0);
    SetCurrentLevel(currentFakeLevel, currentChapterLevel);
}

void BarController::SetCurrentLevel(int currentFakeLevel, int currentChapterLevel) {
    if (currentFakeLevel < 0) {
        eng::log::info("Current FakeLevel must not be value less than zero");
        currentFakeLevel = 0;
    }
    firstLabelIcon = std::abs(currentFakeLevel - currentChapterLevel);
    if (currentChapterLevel >= levelsAmount)
        eng::log::error("ERROR: Chapter Level is greater than levelsAmount");
    for (int i = 0; i < levelsAmount; ++i) {
        BarIcon* icon = Icon(i);
        if (icon == nullptr) continue;
        if (showIconsLabel) {
            icon->SetLabelNumber(i + firstLabelIcon + 1);
            icon->ActivateLabel();
        } else {
            icon->DeactivateLabel();
        }
        if (i < currentChapterLevel) icon->ChangeStatus(IconStatus::Completed);
        if (i > currentChapterLevel) icon->ChangeStatus(IconStatus::Normal);
    }
    if (BarIcon* current = Icon(currentChapterLevel)) current->ChangeStatus(IconStatus::Current);
    // A bar of one step is full from the start.
    SetFill(levelsAmount > 1
                ? (1.0f / static_cast<float>(levelsAmount - 1)) * static_cast<float>(currentChapterLevel)
                : 1.0f);
    scene_object().set_active(true);
}

void BarController::AnimateNextLevel(int levelNumber, int levelNumberInChapter) {
    start_routine(AnimateNextLevelProgression(levelNumber, levelNumberInChapter));
}

eng::Routine BarController::AnimateNextLevelProgression(int levelNumber, int levelNumberInChapter) {
    if (levelNumberInChapter < levelsAmount - 1) {
        SetCurrentLevel(levelNumber, levelNumberInChapter);
        co_await eng::wait_seconds(0.25f);
        if (BarIcon* icon = Icon(levelNumberInChapter)) icon->ChangeStatus(IconStatus::Completed);
        const float steps = static_cast<float>(levelsAmount - 1);
        co_await AnimateFill(static_cast<float>(levelNumberInChapter) / steps,
                             static_cast<float>(levelNumberInChapter + 1) / steps);
        co_await eng::wait_seconds(0.25f);
        if (BarIcon* icon = Icon(levelNumberInChapter + 1)) icon->ChangeStatus(IconStatus::Current);
    } else if (levelNumberInChapter + 1 == levelsAmount) {
        SetCurrentLevel(levelNumber + 1, 0);
        OnBarCompleted.raise();
    } else {
        eng::log::error("ERROR: Chapter Level is greater than levelsAmount");
    }
    OnFinishBarAnimation.raise();
}

eng::Routine BarController::AnimateFill(float initialFill, float finalFill) {
    const float start = eng::time::time();
    while (eng::time::time() - start < animationDuration) {
        const float t = (eng::time::time() - start) / animationDuration;
        SetFill(initialFill + (finalFill - initialFill) * t);
        co_await eng::next_frame();
    }
    SetFill(finalFill);
}

}  // namespace Tarnwick::ForgewellFramework::ProgressBar

using namespace Tarnwick::ForgewellFramework::ProgressBar;
WK_ENUM_NAMES(IconStatus, "Normal", "Current", "Completed");
WK_COMPONENT(BarIcon, "Tarnwick.ForgewellFramework.ProgressBar.BarIcon") {
    f.field("status", &BarIcon::status);
    f.field("normalIcon", &BarIcon::normalIcon);
    f.field("completedIcon", &BarIcon::completedIcon);
    f.field("currentIcon", &BarIcon::currentIcon);
    f.field("labels", &BarIcon::labels);
}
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
