#pragma once
/// A horizontal progress bar: a fill with one icon per step spread along it; icons before the
/// current step show as completed, the current one as current, the rest as normal. A win animates
/// the current icon to completed, grows the fill to the next icon and makes that one current; past
/// the last step the bar starts over and reports completion.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/event/event.h"
#include "levels/level_bar.h"

namespace eng::ui {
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
    void SetAsNormal() { ChangeStatus(IconStatus::Normal); }
    void SetAsCurrent() { ChangeStatus(IconStatus::Current); }
    void SetAsCompleted() { ChangeStatus(IconStatus::Completed); }
    void SetLabelNumber(int n);
    void ActivateLabel();
    void DeactivateLabel();
};

class BarController : public LevelBar<BarIcon> {
  public:
    BarController() : LevelBar(1) {}
    /// Instantiated for missing icons (a template holding a `BarIcon`).
    eng::Ref<eng::SceneObject> barIconTemplate;

    void Setup(int levelAmount, int currentChapterLevel, int currentFakeLevel);
};

}  // namespace Tarnwick::ForgewellFramework::ProgressBar
