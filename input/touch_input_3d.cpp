/*
 * Projects one pointer into the scene and publishes the world points it lands on. Polling drives
 * Start, Update and End, which cast a ray through WorldPoint and store the hit before raising
 * their event. The camera has to be found in on_start first; without one the points are zero.
 */
#include "input/touch_input_3d.h"

#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/static_registry.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "input/first_pointer.h"

namespace Tarnwick::Inputs {
namespace {
const bool resetRegistered = (eng::static_registry::add([] {
                                  TouchInput3D::inputStarted = false;
                                  TouchInput3D::startPosition3D = TouchInput3D::endPosition3D =
                                      TouchInput3D::runtimePosition3D = glm::vec3(0.0f);
                              }),
                              true);
}  // namespace

void TouchInput3D::SetOffset3D(glm::vec2 newOffset, bool use) {
    touch3DOffset = newOffset;
    useOffset3D = use;
}

void TouchInput3D::on_start() {
    (void)resetRegistered;
    // Taken once, so a later change of the main camera is not picked up here.
    mainCamera = eng::render::Camera::main();
}

glm::vec3 TouchInput3D::WorldPoint(glm::vec2 screenPoint) const {
    const eng::render::Camera* camera = mainCamera.get();
    // The zero vector stands for a missing camera as well as for a miss, so callers cannot tell
    // either from a real hit at the origin.
    if (camera == nullptr) return glm::vec3(0.0f);
    // The offset is a fraction of the screen: 0.1 on a width of 1920 shifts the point by 192
    // pixels before the ray is cast.
    if (useOffset3D) screenPoint += touch3DOffset * eng::input::screen().size();
    const auto ray = camera->screen_point_to_ray(screenPoint);
    // Trigger volumes count: the layer mask picks what a touch may land on.
    const auto hit =
        eng::PhysicsSystem::get().raycast(ray.origin, ray.direction, rayDistance, layerMask3D, true);
    return hit ? hit->point : glm::vec3(0.0f);
}

void TouchInput3D::on_frame() {
    PollFirstPointer(
        inputStarted, [this](glm::vec2 p) { Start(p); }, [this](glm::vec2 p) { Update(p); },
        [this](glm::vec2 p) { End(p); });
}

void TouchInput3D::Start(glm::vec2 p) {
    inputStarted = true;
    startPosition3D = WorldPoint(p);
    // Set here too, so that OnInputStart listeners reading the runtime position do not get a point
    // from the previous touch.
    runtimePosition3D = startPosition3D;
    inputStartTime = eng::time::time();
    OnInputStart.raise();
}

void TouchInput3D::Update(glm::vec2 p) {
    inputDuration = eng::time::time() - inputStartTime;
    runtimePosition3D = WorldPoint(p);
    OnInputMoved.raise();
}

void TouchInput3D::End(glm::vec2 p) {
    inputEndTime = eng::time::time();
    inputDuration = inputEndTime - inputStartTime;
    // A new ray is cast for the release point; runtimePosition3D keeps the last one from Start or
    // Update.
    endPosition3D = WorldPoint(p);
    inputStarted = false;
    OnInputEnd.raise();
}

}  // namespace Tarnwick::Inputs

using Tarnwick::Inputs::TouchInput3D;
WK_COMPONENT_ORDERED(TouchInput3D, "Tarnwick.Inputs.TouchInput3D", -5) {
    f.field("dontDestroyOnLoad", &TouchInput3D::dontDestroyOnLoad);
    f.field("rayDistance", &TouchInput3D::rayDistance);
    f.field("layerMask3D", &TouchInput3D::layerMask3D);
    f.field("useOffset3D", &TouchInput3D::useOffset3D);
    f.field("touch3DOffset", &TouchInput3D::touch3DOffset);
}
