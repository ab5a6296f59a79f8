#pragma once
/// Polls the touchscreen every frame (touch number 0; the left mouse button when no finger
/// touches) and keeps the start, current and end positions in pixels and screen fractions.
/// A scene singleton; its positions and events are static.
#include <glm/vec2.hpp>

#include "engine/event/event.h"
#include "foundation/singleton.h"

namespace Tarnwick::Inputs {

class TouchInput2D : public Utils::Singleton<TouchInput2D> {
  public:
    inline static bool inputStarted = false;
    inline static glm::vec2 startPositionNormalized{0.0f}, endPositionNormalized{0.0f},
        runtimePositionNormalized{0.0f};
    inline static glm::vec2 startPositionRaw{0.0f}, endPositionRaw{0.0f}, runtimePositionRaw{0.0f};
    float inputStartTime = 0;
    float inputEndTime = 0;
    float inputDuration = 0;
    inline static eng::StaticEvent<> OnInputStart;
    inline static eng::StaticEvent<> OnInputEnd;
    inline static eng::StaticEvent<> OnInputMoved;

    static glm::vec2 StartPositionNormalized();
    static glm::vec2 RuntimePositionNormalized();
    static glm::vec2 EndPositionNormalized();
    static glm::vec2 StartPositionRaw() { return startPositionRaw; }
    static glm::vec2 RuntimePositionRaw() { return runtimePositionRaw; }
    static glm::vec2 EndPositionRaw() { return endPositionRaw; }
    float InputDuration() const { return inputDuration; }

    void on_frame() override;

  private:
    void Start(glm::vec2 p);
    void Update(glm::vec2 p);
    void End(glm::vec2 p);
};

}  // namespace Tarnwick::Inputs
