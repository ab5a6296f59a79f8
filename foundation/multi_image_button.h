#pragma once
/// A button that tints every graphic of its face, not just its target graphic: all UI graphics
/// under the parent of the target graphic (that parent included), cross-faded to the state colour
/// × `colorMultiplier` over `fadeDuration` seconds of real time. The engine's own tint of the target
/// is switched off, so each graphic is tinted once.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace eng::ui {
class Graphic;
}

namespace Tarnwick::Utils {

class MultiImageButton : public eng::ui::Button,
                         public eng::ui::IPointerEnterHandler,
                         public eng::ui::IPointerExitHandler {
  public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Transition transition = Transition::ColorTint;
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    /// The face's graphics, gathered on first use and kept.
    const std::vector<eng::Ref<eng::ui::Graphic>>& Graphics();
    /// The state the button shows now.
    SelectionState CurrentState() const;
    /// Shows a state: tints every graphic (colour-tint transition only).
    void DoStateTransition(SelectionState state, bool instant);

    void on_create() override;
    void on_frame() override;
    void on_pointer_enter(const eng::ui::PointerEvent& event) override;
    void on_pointer_exit(const eng::ui::PointerEvent& event) override;

  private:
    void StartColorTween(const glm::vec4& target, bool instant);
    void ApplyTint();
    std::vector<eng::Ref<eng::ui::Graphic>> m_graphics;
    std::vector<glm::vec4> baseColours_;
    bool graphicsGathered_ = false;
    int hovering_ = 0;
    SelectionState shown_ = SelectionState::Normal;
    bool started_ = false;
    glm::vec4 tint_{1.0f}, from_{1.0f}, to_{1.0f};
    float fadeStart_ = 0, fadeLength_ = 0;
};

}  // namespace Tarnwick::Utils
