/*
 * Polls the joystick strategy once per late frame and turns its state into UI positions: the start
 * position places the ring, the deflection places the knob. With no strategy, no ring or no held
 * finger it hides the ring and leaves both positions as they were.
 */
#include "input/touch_joystick_visual.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "input/joystick_input_manager_new_input_system.h"

namespace Tarnwick::Inputs {

void TouchJoystickVisual::Show(bool shown) {
    // shown_ starts true, so the first idle frame gets past this test and really deactivates the
    // ring.
    if (shown == shown_) return;
    shown_ = shown;
    if (eng::ui::RectTransform* b = background.get()) b->scene_object().set_active(shown);
}

void TouchJoystickVisual::on_late_frame() {
    const JoystickMovementInputStrategy* joystick = JoystickInputManagerNewInputSystem::Joystick();
    eng::ui::RectTransform* ring = background.get();
    if (joystick == nullptr || ring == nullptr || !joystick->IsHoldingDownTap()) {
        Show(false);
        return;
    }
    Show(true);
    // The ring's anchors sit at the bottom-left of the overlay, so its anchored position is the
    // start position in canvas units.
    float scale = 1;
    if (const eng::ui::Canvas* canvas = eng::ui::canvas_of(ring->scene_object()))
        scale = canvas->effective_scale();
    // Keeps the division below valid when the canvas reports no usable scale.
    if (scale <= 0) scale = 1;
    ring->anchored_position = joystick->StartPosition() / scale;
    if (eng::ui::RectTransform* knob = handle.get()) {
        // A ring 200 units wide gives radius 100; a deflection of (0.5, 0) with handleRange 1 then
        // puts the knob at (50, 0).
        const float radius = ring->size_delta.x * 0.5f;
        knob->anchored_position = joystick->NormalizedDeltaVector2() * radius * handleRange;
    }
}

}  // namespace Tarnwick::Inputs

WK_COMPONENT(Tarnwick::Inputs::TouchJoystickVisual, "Tarnwick.Inputs.TouchJoystickVisual") {
    f.field("background", &Tarnwick::Inputs::TouchJoystickVisual::background);
    f.field("handle", &Tarnwick::Inputs::TouchJoystickVisual::handle);
    f.field("handleRange", &Tarnwick::Inputs::TouchJoystickVisual::handleRange);
}
