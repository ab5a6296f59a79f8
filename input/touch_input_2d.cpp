/*
 * Follows one pointer from press to release and publishes its positions through statics.
 * PollFirstPointer is given the inputStarted flag and three callbacks, and Start and End keep that
 * flag up to date. The callbacks store their state before raising their event, so listeners can
 * read the new values at once.
 */
#include "input/touch_input_2d.h"

#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/platform/static_registry.h"
#include "engine/time/clock.h"
#include "input/first_pointer.h"

namespace Tarnwick::Inputs {
namespace {
glm::vec2 ScreenSize() {
    return eng::input::screen().size();
}
// Registers a reset of the flag and the raw positions, which are static and so do not go away with
// the component.
const bool resetRegistered = (eng::static_registry::add([] {
                                  TouchInput2D::inputStarted = false;
                                  TouchInput2D::startPositionRaw = TouchInput2D::endPositionRaw =
                                      TouchInput2D::runtimePositionRaw = glm::vec2(0.0f);
                              }),
                              true);
}  // namespace

// The field is refreshed by this call alone, so read the value through the getter. On a screen
// 1080 wide, x = 540 gives 0.5.
glm::vec2 TouchInput2D::StartPositionNormalized() {
    return startPositionNormalized = startPositionRaw / ScreenSize();
}
glm::vec2 TouchInput2D::RuntimePositionNormalized() {
    return runtimePositionNormalized = runtimePositionRaw / ScreenSize();
}
glm::vec2 TouchInput2D::EndPositionNormalized() {
    return endPositionNormalized = endPositionRaw / ScreenSize();
}

void TouchInput2D::on_frame() {
    (void)resetRegistered;
    PollFirstPointer(
        inputStarted, [this](glm::vec2 p) { Start(p); }, [this](glm::vec2 p) { Update(p); },
        [this](glm::vec2 p) { End(p); });
}

void TouchInput2D::Start(glm::vec2 p) {
    inputStarted = true;
    startPositionRaw = p;
    runtimePositionRaw = p;
    inputStartTime = eng::time::time();
    OnInputStart.raise();
}

void TouchInput2D::Update(glm::vec2 p) {
    inputDuration = eng::time::time() - inputStartTime;
    runtimePositionRaw = p;
    OnInputMoved.raise();
}

void TouchInput2D::End(glm::vec2 p) {
    inputEndTime = eng::time::time();
    inputDuration = inputEndTime - inputStartTime;
    // The release point goes to endPositionRaw, while runtimePositionRaw keeps the last value from
    // Start or Update.
    endPositionRaw = p;
    inputStarted = false;
    OnInputEnd.raise();
}

}  // namespace Tarnwick::Inputs

using Tarnwick::Inputs::TouchInput2D;
// Polls before the handlers that read its positions.
WK_COMPONENT_ORDERED(TouchInput2D, "Tarnwick.Inputs.TouchInput2D", -5) {
    f.field("dontDestroyOnLoad", &TouchInput2D::dontDestroyOnLoad);
}
