#pragma once
/// The second style of level bar: a fixed, authored list of icons recoloured per state (no icons
/// are created). Same steps as `BarController`; its labels are 0-based.
#include <vector>

#include <glm/glm.hpp>

#include <string>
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

class ProgressBarController : public eng::Component {
  public:
    bool showIconsLabel = false;
    /// Built-in sprite name given to every icon at set-up (empty: keep each icon's own).
    std::string defaultIcon;
    std::vector<eng::Ref<ProgressionIcon>> progressionIcons;
    eng::Ref<eng::ui::HorizontalLayoutGroup> horizontalLayout;
    eng::Ref<eng::ui::Image> fill;
    float animationDuration = 0;
    int levelsAmount = 0;
    int levelTimesExceeded = 0;
    int firstLabelIcon = 0;
    int indexIcon = 0;
    eng::Event<> OnFinishBarAnimation;
    eng::Event<> OnBarCompleted;

    void Setup(int levelAmount, int currentChapterLevel, int currentFakeLevel);
    void SetCurrentLevel(int currentFakeLevel, int currentChapterLevel);
    void AnimateNextLevel(int levelNumber, int levelNumberInChapter);

    eng::Routine AnimateNextLevelProgression(int levelNumber, int levelNumberInChapter);
    eng::Routine AnimateFill(float initialFill, float finalFill);

  private:
    ProgressionIcon* Icon(int i) const;
    void SetFill(float amount);
};

}  // namespace Tarnwick::ForgewellFramework::ProgressBar
