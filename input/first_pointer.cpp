/*
 * Reduces touch or mouse state to one gesture step per call, keeping no state itself: the caller
 * passes in whether a gesture has started.
 */
#include "input/first_pointer.h"

#include "engine/input/devices.h"
#include "engine/input/mouse.h"
#include "engine/input/touchscreen.h"

namespace Tarnwick::Inputs {

PointerStep FirstPointerStep(bool started, glm::vec2& position) {
    using eng::input::TouchPhase;
    const eng::input::Touchscreen& screen = eng::input::touchscreen();
    if (screen.touch_count() > 0) {
        const eng::input::Touch& touch = screen.touches()[0];
        position = touch.position;
        // A touch already past its first phase cannot start a gesture; a new one must begin.
        if (!started) return touch.phase == TouchPhase::began ? PointerStep::Start : PointerStep::None;
        if (touch.phase == TouchPhase::moved) return PointerStep::Move;
        if (touch.phase == TouchPhase::ended) return PointerStep::End;
        return PointerStep::None;
    }
    const eng::input::Mouse& mouse = eng::input::mouse();
    using eng::input::MouseButton;
    position = mouse.position();
    if (!started) return mouse.went_down(MouseButton::left) ? PointerStep::Start : PointerStep::None;
    // Release is tested before holding, so the gesture ends rather than moves.
    if (mouse.went_up(MouseButton::left)) return PointerStep::End;
    if (mouse.held(MouseButton::left)) return PointerStep::Move;
    return PointerStep::None;
}

}  // namespace Tarnwick::Inputs
