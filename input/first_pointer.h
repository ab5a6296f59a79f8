#pragma once
/// The one-finger gesture of the touch inputs: what this frame brings to a gesture that has (or has
/// not) started. The first touch decides; with no touch on the screen, the left mouse button does
/// (held counts as a move every frame).
#include <glm/vec2.hpp>

namespace Tarnwick::Inputs {

enum class PointerStep { None, Start, Move, End };

/// This frame's step, and in `position` where the pointer is for it.
PointerStep FirstPointerStep(bool started, glm::vec2& position);

/// Calls `start`, `move` or `end` with the pointer's position for this frame's step, if any.
template <class Start, class Move, class End>
void PollFirstPointer(bool started, Start&& start, Move&& move, End&& end) {
    glm::vec2 p;
    switch (FirstPointerStep(started, p)) {
        case PointerStep::Start:
            start(p);
            break;
        case PointerStep::Move:
            move(p);
            break;
        case PointerStep::End:
            end(p);
            break;
        case PointerStep::None:
            break;
    }
}

}  // namespace Tarnwick::Inputs
