#pragma once
/// The second style of level bar: a fixed, authored list of icons recoloured per state (no icons
/// are created). Same steps as `BarController`; its labels are 0-based.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "levels/level_bar.h"

namespace eng::ui {
class Image;
class TextLabel;
}  // namespace eng::ui

namespace Tarnwick::ForgewellFramework::ProgressBar {

class ProgressionIcon : public eng::Component {
  public:
    enum class IconStatus { Normal = 0, Current = 1, Completed = 2 };

    IconStatus status = IconStatus::Normal;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::TextLabel> labelNumber;
    glm::vec4 completedColor{1.0f};
    glm::vec4 normalIconColor{1.0f};
    glm::vec4 currentIconColor{1.0f};
    eng::Ref<eng::SceneObject> completedIcon;
    eng::Ref<eng::SceneObject> currentIcon;

    /// A set sprite replaces the icon's image; then normal and active.
    void Setup(const std::string& sprite);
    void SetAsNormal();
    void SetAsCurrent();
    void SetAsCompleted();
    void Disable();
    void SetLabelNumber(int n);
    void ActivateLabel();
    void DeactivateLabel();

  private:
    void Show(IconStatus s, const glm::vec4& colour);
};

class ProgressBarController : public LevelBar<ProgressionIcon> {
  public:
    ProgressBarController() : LevelBar(0) {}
    /// Built-in sprite name given to every icon at set-up (empty: keep each icon's own).
    std::string defaultIcon;

    void Setup(int levelAmount, int currentChapterLevel, int currentFakeLevel);
};

}  // namespace Tarnwick::ForgewellFramework::ProgressBar
