#pragma once
/// What the two level bars share: a fill with one icon per step of a chapter spread along it, icons
/// before the current step completed, the current one current, the rest normal; a win animates the
/// current icon to completed, grows the fill to the next icon and makes that one current, and past
/// the last step the bar starts over and reports completion. The bars differ in their icons (`Icon`
/// has `SetAsNormal`, `SetAsCurrent`, `SetAsCompleted`, `SetLabelNumber`, `ActivateLabel`,
/// `DeactivateLabel`), in how they make them and in the number their first label shows.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"

namespace eng::ui {
class HorizontalLayoutGroup;
class Image;
}  // namespace eng::ui

namespace Tarnwick::ForgewellFramework::ProgressBar {

template <class IconType>
class LevelBar : public eng::Component {
  public:
    bool showIconsLabel = false;
    eng::Ref<eng::ui::HorizontalLayoutGroup> horizontalLayout;
    eng::Ref<eng::ui::Image> fill;
    /// Seconds the fill takes to grow by one step.
    float animationDuration = 0;
    std::vector<eng::Ref<IconType>> progressionIcons;
    int levelsAmount = 0;
    int levelTimesExceeded = 0;
    /// The number the first icon's label shows, less the bar's own label base.
    int firstLabelIcon = 0;
    int indexIcon = 0;
    eng::Event<> OnFinishBarAnimation;
    eng::Event<> OnBarCompleted;

    void SetCurrentLevel(int currentFakeLevel, int currentChapterLevel);
    void AnimateNextLevel(int levelNumber, int levelNumberInChapter);

    eng::Routine AnimateNextLevelProgression(int levelNumber, int levelNumberInChapter);
    eng::Routine AnimateFill(float initialFill, float finalFill);

  protected:
    /// `labelBase`: what the label of the first step shows on a bar at the start of the game.
    explicit LevelBar(int labelBase) : labelBase_(labelBase) {}
    IconType* Icon(int i) const;
    void SetFill(float amount);
    /// Icons 100 wide, from one end of the fill to the other (a single step has no spacing).
    void SpaceIconsAlongFill(int levelAmount);

  private:
    int labelBase_;
};

}  // namespace Tarnwick::ForgewellFramework::ProgressBar
