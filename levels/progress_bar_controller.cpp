#include "levels/progress_bar_controller.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "foundation/read_only_attribute.h"

namespace Tarnwick::ForgewellFramework::ProgressBar {
namespace {
void SetActive(const eng::Ref<eng::SceneObject>& o, bool active) {
    if (eng::SceneObject* s = o.get()) s->set_active(active);
}
}  // namespace

void ProgressionIcon::Setup(const std::string& sprite) {
    if (eng::ui::Image* image = icon.get(); image && !sprite.empty()) image->sprite = sprite;
    SetAsNormal();
    scene_object().set_active(true);
}

void ProgressionIcon::Show(IconStatus s, const glm::vec4& colour) {
    status = s;
    SetActive(completedIcon, s == IconStatus::Completed);
    SetActive(currentIcon, s == IconStatus::Current);
    if (eng::ui::Image* image = icon.get()) image->colour = colour;
}

void ProgressionIcon::SetAsNormal() {
    Show(IconStatus::Normal, normalIconColor);
}
void ProgressionIcon::SetAsCurrent() {
    Show(IconStatus::Current, currentIconColor);
}
void ProgressionIcon::SetAsCompleted() {
    Show(IconStatus::Completed, completedColor);
}
void ProgressionIcon::Disable() {
    scene_object().set_active(false);
}

void ProgressionIcon::SetLabelNumber(int n) {
    if (eng::ui::TextLabel* label = labelNumber.get()) label->text = std::to_string(n);
}

void ProgressionIcon::ActivateLabel() {
    if (eng::ui::TextLabel* label = labelNumber.get()) label->scene_object().set_active(true);
}

void ProgressionIcon::DeactivateLabel() {
    if (eng::ui::TextLabel* label = labelNumber.get()) label->scene_object().set_active(false);
}

ProgressionIcon* ProgressBarController::Icon(int i) const {
    if (i < 0 || i >= static_cast<int>(progressionIcons.size())) return nullptr;
    return progressionIcons[static_cast<std::size_t>(i)].get();
}

void ProgressBarController::SetFill(float amount) {
    if (eng::ui::Image* f = fill.get()) f->fill_amount = amount;
}

void ProgressBarController::Setup(int levelAmount, int currentChapterLevel, int currentFakeLevel) {
    levelsAmount = levelAmount;
    for (auto& i : progressionIcons)
        if (ProgressionIcon* icon = i.get()) icon->Disable();
    for (int i = 0; i < levelAmount; ++i)
        if (ProgressionIcon* icon = Icon(i)) {
            icon->SetLabelNumber(i);
            icon->Setup(defaultIcon);
        }
    eng::ui::HorizontalLayoutGroup* layout = horizontalLayout.get();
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

void ProgressBarController::SetCurrentLevel(int currentFakeLevel, int currentChapterLevel) {
    if (currentFakeLevel < 0) {
        eng::log::info("Current FakeLevel must not be value less than zero");
        currentFakeLevel = 0;
    }
    firstLabelIcon = std::abs(currentFakeLevel - currentChapterLevel);
    if (currentChapterLevel >= levelsAmount)
        eng::log::error("ERROR: Chapter Level is greater than levelsAmount");
    for (int i = 0; i < levelsAmount; ++i) {
        ProgressionIcon* icon = Icon(i);
        if (icon == nullptr) continue;
        if (showIconsLabel) {
            icon->SetLabelNumber(i + firstLabelIcon);
            icon->ActivateLabel();
        } else {
            icon->DeactivateLabel();
        }
        if (i < currentChapterLevel) icon->SetAsCompleted();
        if (i > currentChapterLevel) icon->SetAsNormal();
    }
    if (ProgressionIcon* current = Icon(currentChapterLevel)) current->SetAsCurrent();
    // A bar of one step is full from the start.
    SetFill(levelsAmount > 1
                ? (1.0f / static_cast<float>(levelsAmount - 1)) * static_cast<float>(currentChapterLevel)
                : 1.0f);
    scene_object().set_active(true);
}

void ProgressBarController::AnimateNextLevel(int levelNumber, int levelNumberInChapter) {
    start_routine(AnimateNextLevelProgression(levelNumber, levelNumberInChapter));
}

eng::Routine ProgressBarController::AnimateNextLevelProgression(int levelNumber, int levelNumberInChapter) {
    if (levelNumberInChapter < levelsAmount - 1) {
        SetCurrentLevel(levelNumber, levelNumberInChapter);
        co_await eng::wait_seconds(0.25f);
        if (ProgressionIcon* icon = Icon(levelNumberInChapter)) icon->SetAsCompleted();
        const float steps = static_cast<float>(levelsAmount - 1);
        co_await AnimateFill(static_cast<float>(levelNumberInChapter) / steps,
                             static_cast<float>(levelNumberInChapter + 1) / steps);
        co_await eng::wait_seconds(0.25f);
        if (ProgressionIcon* icon = Icon(levelNumberInChapter + 1)) icon->SetAsCurrent();
    } else if (levelNumberInChapter + 1 == levelsAmount) {
        SetCurrentLevel(levelNumber + 1, 0);
        OnBarCompleted.raise();
    } else {
        eng::log::error("ERROR: Chapter Level is greater than levelsAmount");
    }
    OnFinishBarAnimation.raise();
}

eng::Routine ProgressBarController::AnimateFill(float initialFill, float finalFill) {
    const float start = eng::time::time();
    while (eng::time::time() - start < animationDuration) {
        SetFill(initialFill + (finalFill - initialFill) * (eng::time::time() - start) / animationDuration);
        co_await eng::next_frame();
    }
    SetFill(finalFill);
}

}  // namespace Tarnwick::ForgewellFramework::ProgressBar

using namespace Tarnwick::ForgewellFramework::ProgressBar;
using PIconStatus = ProgressionIcon::IconStatus;
WK_ENUM_NAMES(PIconStatus, "Normal", "Current", "Completed");
WK_COMPONENT(ProgressionIcon, "Tarnwick.ForgewellFramework.ProgressBar.ProgressionIcon") {
    f.field("status", &ProgressionIcon::status);
    f.field("icon", &ProgressionIcon::icon);
    f.field("labelNumber", &ProgressionIcon::labelNumber);
    f.field("completedColor", &ProgressionIcon::completedColor);
    f.field("normalIconColor", &ProgressionIcon::normalIconColor);
    f.field("currentIconColor", &ProgressionIcon::currentIconColor);
    f.field("completedIcon", &ProgressionIcon::completedIcon);
    f.field("currentIcon", &ProgressionIcon::currentIcon);
}
WK_COMPONENT(ProgressBarController, "Tarnwick.ForgewellFramework.ProgressBar.ProgressBarController") {
    f.field("showIconsLabel", &ProgressBarController::showIconsLabel);
    f.field("defaultIcon", &ProgressBarController::defaultIcon);
    f.field("progressionIcons", &ProgressBarController::progressionIcons);
    f.field("horizontalLayout", &ProgressBarController::horizontalLayout);
    f.field("fill", &ProgressBarController::fill);
    f.field("animationDuration", &ProgressBarController::animationDuration);
    f.field("levelsAmount", &ProgressBarController::levelsAmount);
    f.field("firstLabelIcon", &ProgressBarController::firstLabelIcon);
}
// What the bar shows now: set by Setup and the animations.
static const Tarnwick::Utils::ReadOnlyAttribute kReadOnly{
    "Tarnwick.ForgewellFramework.ProgressBar.ProgressBarController", {"levelsAmount", "firstLabelIcon"}};
