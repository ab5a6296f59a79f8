#pragma once
/// Draws the touch-drag joystick while a finger drags: its ring where the drag started and its
/// knob at the finger's deflection (full deflection on the ring's edge). Both are hidden while no
/// finger is down. The ring and knob are UI rectangles of a screen overlay; this component moves
/// them and never takes pointer input, so the finger still belongs to the joystick.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng::ui {
class RectTransform;
}

namespace Tarnwick::Inputs {

class TouchJoystickVisual : public eng::Component {
  public:
    eng::Ref<eng::ui::RectTransform> background;
    eng::Ref<eng::ui::RectTransform> handle;
    /// How far the knob travels, as a fraction of the ring's radius.
    float handleRange = 1;

    /// Whether the stick is shown this frame.
    bool Shown() const { return shown_; }

    void on_late_frame() override;

  private:
    void Show(bool shown);
    bool shown_ = true;
};

}  // namespace Tarnwick::Inputs
