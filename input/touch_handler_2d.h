#pragma once
/// Turns the touches of `TouchInputActions` (with positions from `TouchInput2D`) into tap, swipe
/// and move events. The tap-to-play screen listens to `OnTapped`.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/event/event.h"

namespace Tarnwick::Inputs {

class TouchHandler2D : public eng::Component {
  public:
    inline static eng::StaticEvent<glm::vec2> OnMove;
    inline static eng::StaticEvent<> OnTapped;
    inline static eng::StaticEvent<> OnSwipe;
    bool hasTapMaxDuration = false;
    float tapMaxDuration = 0.2f;
    bool inputStarted = false;
    glm::vec2 inputStartPosition{0.0f}, inputRuntimePosition{0.0f}, inputRuntimePreviousPosition{0.0f},
        inputEndPosition{0.0f}, inputPos{0.0f};
    float inputStartTime = 0, inputEndTime = 0, inputDuration = 0;

    void on_start() override;
    void on_destroy() override;

  private:
    void Started();
    void Moved(glm::vec2 offset);
    void Ended();
    bool subscribed_ = false;
};

}  // namespace Tarnwick::Inputs
