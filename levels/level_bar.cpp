/*
 * Holds the logic shared by both kinds of level bar, written once as a template over the icon
 * type. SetCurrentLevel puts the whole bar into a fixed state for one level; AnimateNextLevel
 * starts a routine that first sets that state and then moves one step on, with AnimateFill growing
 * the fill over several frames. Both depend on levelsAmount and the icon list being set
 * beforehand.
 */
#include "levels/level_bar.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "levels/bar_controller.h"
#include "levels/progress_bar_controller.h"

namespace Tarnwick::ForgewellFramework::ProgressBar {

// Gives null outside the list as well as for an empty entry, so callers can pass an index one past
// the end and test only the result.
template <class IconType>
IconType* LevelBar<IconType>::Icon(int i) const {
    if (i < 0 || i >= static_cast<int>(progressionIcons.size())) return nullptr;
    return progressionIcons[static_cast<std::size_t>(i)].get();
}

template <class IconType>
void LevelBar<IconType>::SetFill(float amount) {
    if (eng::ui::Image* f = fill.get()) f->fill_amount = amount;
}

template <class IconType>
void LevelBar<IconType>::SpaceIconsAlongFill(int levelAmount) {
    eng::ui::HorizontalLayoutGroup* layout = horizontalLayout.get();
    const eng::ui::Image* f = fill.get();
    if (layout == nullptr || f == nullptr || levelAmount <= 1) return;
    const auto* rect = f->scene_object().get_component<eng::ui::RectTransform>();
    const float width = rect ? rect->size().x : 0.0f;
    // Each gap gives up 100 units to an icon. A fill 700 wide with 5 steps gives (700 - 400) / 4 =
    // 75, so 100-wide icons start 175 apart, a quarter of the fill. A narrow fill gives negative
    // spacing and the icons overlap. The early return for one step avoids dividing by zero.
    layout->spacing = (width - static_cast<float>(levelAmount - 1) * 100.0f) / static_cast<float>(levelAmount - 1);
}

// Completes the icons before the level, resets those after it and sets the fill to match: level 2
// of 5 steps gives 1/4 * 2 = 0.5, which is where icon 2 stands.
template <class IconType>
void LevelBar<IconType>::SetCurrentLevel(int currentFakeLevel, int currentChapterLevel) {
    if (currentFakeLevel < 0) {
        eng::log::info("Current FakeLevel must not be value less than zero");
        currentFakeLevel = 0;
    }
    // The offset that turns an icon index into an overall number. Fake level 12 at chapter level 2
    // gives 10, so icon 2 is labelled 12 plus labelBase_.
    firstLabelIcon = std::abs(currentFakeLevel - currentChapterLevel);
    if (currentChapterLevel >= levelsAmount)
        eng::log::error("ERROR: Chapter Level is greater than levelsAmount");
    for (int i = 0; i < levelsAmount; ++i) {
        IconType* icon = Icon(i);
        if (icon == nullptr) continue;
        if (showIconsLabel) {
            icon->SetLabelNumber(i + firstLabelIcon + labelBase_);
            icon->ActivateLabel();
        } else {
            icon->DeactivateLabel();
        }
        if (i < currentChapterLevel) icon->SetAsCompleted();
        if (i > currentChapterLevel) icon->SetAsNormal();
    }
    if (IconType* current = Icon(currentChapterLevel)) current->SetAsCurrent();
    // A bar of one step is full from the start.
    SetFill(levelsAmount > 1
                ? (1.0f / static_cast<float>(levelsAmount - 1)) * static_cast<float>(currentChapterLevel)
                : 1.0f);
    scene_object().set_active(true);
}

template <class IconType>
void LevelBar<IconType>::AnimateNextLevel(int levelNumber, int levelNumberInChapter) {
    // Returns at once; the animation continues over later frames and ends with
    // OnFinishBarAnimation.
    start_routine(AnimateNextLevelProgression(levelNumber, levelNumberInChapter));
}

template <class IconType>
eng::Routine LevelBar<IconType>::AnimateNextLevelProgression(int levelNumber, int levelNumberInChapter) {
    // With 5 steps, level 2 takes this branch: the fill grows from 0.5 to 0.75 and icon 3 becomes
    // current. Level 4 is the last step and takes the next branch.
    if (levelNumberInChapter < levelsAmount - 1) {
        SetCurrentLevel(levelNumber, levelNumberInChapter);
        co_await eng::wait_seconds(0.25f);
        if (IconType* icon = Icon(levelNumberInChapter)) icon->SetAsCompleted();
        const float steps = static_cast<float>(levelsAmount - 1);
        co_await AnimateFill(static_cast<float>(levelNumberInChapter) / steps,
                             static_cast<float>(levelNumberInChapter + 1) / steps);
        co_await eng::wait_seconds(0.25f);
        if (IconType* icon = Icon(levelNumberInChapter + 1)) icon->SetAsCurrent();
    } else if (levelNumberInChapter + 1 == levelsAmount) {
        // Starts over at step 0 without an animation, passing the next overall number so that the
        // labels carry on from there.
        SetCurrentLevel(levelNumber + 1, 0);
        OnBarCompleted.raise();
    } else {
        eng::log::error("ERROR: Chapter Level is greater than levelsAmount");
    }
    // Raised after every branch, the error included, so a listener waiting for the end is not left
    // hanging.
    OnFinishBarAnimation.raise();
}

template <class IconType>
eng::Routine LevelBar<IconType>::AnimateFill(float initialFill, float finalFill) {
    const float start = eng::time::time();
    // A duration of zero skips the loop, which also avoids dividing by it.
    while (eng::time::time() - start < animationDuration) {
        const float t = (eng::time::time() - start) / animationDuration;
        SetFill(initialFill + (finalFill - initialFill) * t);
        co_await eng::next_frame();
    }
    // The last step inside the loop usually falls short of the end, so the exact value is set
    // here.
    SetFill(finalFill);
}

// The template bodies live in this source file, so each icon type used elsewhere needs its own
// instantiation here or linking fails.
template class LevelBar<BarIcon>;
template class LevelBar<ProgressionIcon>;

}  // namespace Tarnwick::ForgewellFramework::ProgressBar
