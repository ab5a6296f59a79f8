#pragma once
/// A horizontal progress bar: a fill with one icon per step spread along it; icons before the
/// current step show as completed, the current one as current, the rest as normal. A win animates
/// the current icon to completed, grows the fill to the next icon and makes that one current; past
/// the last step the bar starts over and reports completion.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"

namespace eng::ui {
class HorizontalLayoutGroup;
class Image;
class TextLabel;
}  // namespace eng::ui

namespace Tarnwick::ForgewellFramework::ProgressBar {

enum class IconStatus { Normal = 0, Current = 1, Completed = 2 };

class BarIcon : public eng::Component {
  public:
    IconStatus status = IconStatus::Normal;
    eng::Ref<eng::SceneObject> normalIcon;
    eng::Ref<eng::SceneObject> completedIcon;
    eng::Ref<eng::SceneObject> currentIcon;
    eng::Event<IconStatus> OnChangeStatus;
    std::vector<eng::Ref<eng::ui::TextLabel>> labels;

    IconStatus Status() const { return status; }
    void SetStatus(IconStatus s) { ChangeStatus(s); }
    /// Stores it, raises `OnChangeStatus`, then shows exactly the look of that state.
    void ChangeStatus(IconStatus newStatus);
    /// Normal and active.
    void Setup();
    void SetLabelNumber(int n);
    void ActivateLabel();
    void DeactivateLabel();
};

class BarController : public eng::Component {
  public:
    bool showIconsLabel = false;
    eng::Ref<eng::ui::HorizontalLayoutGroup> horizontalLayout;
    eng::Ref<eng::ui::Image> fill;
    float animationDuration = 0;
    /// Instantiated for missing icons (a template holding a `BarIcon`).
    eng::Ref<eng::SceneObject> barIconTemplate;
    std::vector<eng::Ref<BarIcon>> progressionIcons;
    int levelsAmount = 0;
    int levelTimesExceeded = 0;
    int firstLabelIcon = 0;
    int indexIcon = 0;
    eng::Event<> OnFinishBarAnimation;
    eng::Event<> OnBarCompleted;

    void Setup(int levelAmount, int currentChapterLevel, int currentFakeLevel);
    void SetCurrentLevel(int currentFakeLevel, int currentChapterLevel);
    /// Starts the win animation.
    void AnimateNextLevel(int levelNumber, int levelNumberInChapter);

    eng::Routine AnimateNextLevelProgression(int levelNumber, int levelNumberInChapter);
    eng::Routine AnimateFill(float initialFill, float finalFill);

  private:
    BarIcon* Icon(int i) const;
    void SetFill(float amount);
};

}  // namespace Tarnwick::ForgewellFramework::ProgressBar
