/*
 * Sorts touches into taps, swipes and moves by time and distance. The handlers are driven by the
 * events of TouchInputActions, but the positions come from TouchInput2D, so both have to be
 * running. Started records the time and place that the later calls measure from.
 */
#include "input/touch_handler_2d.h"

#include <glm/geometric.hpp>

#include "engine/data/fields.h"
#include "engine/time/clock.h"
#include "input/touch_input_2d.h"
#include "input/touch_input_actions.h"

namespace Tarnwick::Inputs {

void TouchHandler2D::on_start() {
    TouchInputActions::OnInputStarted.add(this, &TouchHandler2D::Started);
    TouchInputActions::OnInputMoved.add(this, &TouchHandler2D::Moved);
    TouchInputActions::OnInputEnded.add(this, &TouchHandler2D::Ended);
    subscribed_ = true;
}

void TouchHandler2D::on_destroy() {
    if (!subscribed_) return;
    TouchInputActions::OnInputStarted.remove(this, &TouchHandler2D::Started);
    TouchInputActions::OnInputMoved.remove(this, &TouchHandler2D::Moved);
    TouchInputActions::OnInputEnded.remove(this, &TouchHandler2D::Ended);
}

void TouchHandler2D::Started() {
    inputStarted = true;
    const glm::vec2 p = TouchInput2D::RuntimePositionRaw();
    inputPos = inputRuntimePreviousPosition = inputStartPosition = inputRuntimePosition = p;
    inputStartTime = eng::time::time();
}

void TouchHandler2D::Moved(glm::vec2) {
    inputPos = TouchInput2D::RuntimePositionRaw();
    inputDuration = eng::time::time() - inputStartTime;
    // The previous position lags one step behind the runtime one. With x at 0, then 10, then 15,
    // the second move compares 15 with 0 for the swipe but sends 15 - 10 = 5 through OnMove.
    const glm::vec2 d = inputPos - inputRuntimePreviousPosition;
    if (glm::dot(d, d) >= 1e-10f) OnSwipe.raise();
    const glm::vec2 old = inputRuntimePosition;
    inputRuntimePreviousPosition = old;
    inputRuntimePosition = inputPos;
    // With the limit on and tapMaxDuration at 0.2, moves are held back until more than 0.16 has
    // passed, as the touch may still be a tap. The positions advance meanwhile, so the steps held
    // back are not sent later.
    if (!hasTapMaxDuration || inputDuration > 0.8f * tapMaxDuration) OnMove.raise(inputPos - old);
}

void TouchHandler2D::Ended() {
    inputPos = TouchInput2D::RuntimePositionRaw();
    inputStarted = false;
    inputEndPosition = inputPos;
    inputEndTime = eng::time::time();
    inputDuration = inputEndTime - inputStartTime;
    // Time alone decides here, however far the touch moved.
    if (tapMaxDuration >= inputDuration) OnTapped.raise();
}

}  // namespace Tarnwick::Inputs

using Tarnwick::Inputs::TouchHandler2D;
WK_COMPONENT(TouchHandler2D, "Tarnwick.Inputs.TouchHandler2D") {
    f.field("hasTapMaxDuration", &TouchHandler2D::hasTapMaxDuration);
    f.field("tapMaxDuration", &TouchHandler2D::tapMaxDuration);
}
