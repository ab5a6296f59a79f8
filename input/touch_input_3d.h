#pragma once
/// Polls the touchscreen every frame (touch number 0; the left mouse button when no finger
/// touches), casts a ray from the main camera through the touch point and keeps the world points
/// hit on `layerMask3D` at the start, during and at the end of the touch (the zero vector when the
/// ray hits nothing). A scene singleton; its positions and events are static.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/physics/layer_table.h"
#include "foundation/singleton.h"

namespace eng::render {
class Camera;
}

namespace Tarnwick::Inputs {

class TouchInput3D : public Utils::Singleton<TouchInput3D> {
  public:
    float rayDistance = 2000;
    float inputStartTime = 0;
    float inputEndTime = 0;
    float inputDuration = 0;
    inline static bool inputStarted = false;
    eng::Ref<eng::render::Camera> mainCamera;
    inline static glm::vec3 startPosition3D{0.0f}, endPosition3D{0.0f}, runtimePosition3D{0.0f};
    eng::physics::LayerMask layerMask3D = eng::physics::all_layers;
    bool useOffset3D = false;
    /// Screen-fraction offset added to the touch point when `useOffset3D`.
    glm::vec2 touch3DOffset{0.0f};
    inline static eng::StaticEvent<> OnInputStart;
    inline static eng::StaticEvent<> OnInputEnd;
    inline static eng::StaticEvent<> OnInputMoved;

    static glm::vec3 StartPosition3D() { return startPosition3D; }
    static glm::vec3 GetStartPosition3D() { return startPosition3D; }
    static glm::vec3 RuntimePosition3D() { return runtimePosition3D; }
    static glm::vec3 EndPosition3D() { return endPosition3D; }
    float InputDuration() const { return inputDuration; }
    void SetOffset3D(glm::vec2 newOffset, bool use);

    void on_start() override;
    void on_frame() override;

  private:
    glm::vec3 WorldPoint(glm::vec2 screenPoint) const;
    void Start(glm::vec2 p);
    void Update(glm::vec2 p);
    void End(glm::vec2 p);
};

}  // namespace Tarnwick::Inputs
