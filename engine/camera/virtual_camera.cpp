/*
 * Turns the follow and look-at targets into a pose for the camera's own object. update first moves
 * a smoothed point per target through track, then place derives position and rotation from those
 * points. shown_, set by the brain, decides whether a changed target is eased to or jumped to.
 */
#include "engine/camera/virtual_camera.h"

#include <cmath>

#include "engine/camera/camera_system.h"
#include "engine/data/fields.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"

namespace eng::camera {

Shot VirtualCamera::shot() const { return {transform().position(), transform().rotation(), field_of_view}; }

void VirtualCamera::track(Track& t, const SceneObject& target, float dt) {
    const glm::vec3 at = target.transform().position();
    if (t.target != &target && !shown_) {
        t.point = at;
    } else {
        // The point the dead zone allows, then eased towards.
        glm::vec3 wanted = t.point;
        // Each axis moves just far enough to put the target on the edge of the zone: point 0, zone
        // 2 and target 5 want 3, while target 1 leaves the point alone.
        for (int i = 0; i < 3; ++i) {
            const float zone = std::fabs(dead_zone[i]);
            const float gap = at[i] - t.point[i];
            if (gap > zone) wanted[i] = at[i] - zone;
            else if (gap < -zone) wanted[i] = at[i] + zone;
        }
        // Exponential easing: frame-rate independent (two steps of dt cover what one of 2·dt does).
        const float k = damping <= 0.0f ? 1.0f : dt > 0.0f ? 1.0f - std::exp(-dt / damping) : 0.0f;
        // With damping 0.5 and dt 0.5, k is about 0.63. A dt of 0 holds the point unless damping
        // is 0 or less, where k is 1.
        t.point += (wanted - t.point) * k;
    }
    // Kept only to notice a change of target; it is compared, not dereferenced.
    t.target = &target;
}

void VirtualCamera::place() {
    const SceneObject* f = follow.get();
    const SceneObject* l = look_at.get();
    if (f) {
        glm::vec3 at = follow_track_.point;
        // The min and max put swapped corners in order, as clamp needs. Only a copy is clamped, so
        // the tracked point itself may go past the box.
        if (bound_follow) at = glm::clamp(at, glm::min(follow_min, follow_max), glm::max(follow_min, follow_max));
        transform().set_position(at + follow_offset);
    }
    if (l) {
        // Measured from the position set just above, so following has to come first. A direction
        // of almost no length keeps the old rotation.
        const glm::vec3 direction = look_track_.point + look_offset - transform().position();
        if (glm::dot(direction, direction) > mathf::kTinySquaredLength)
            transform().set_rotation(mathf::look_rotation(direction));
    }
}

void VirtualCamera::update(float dt) {
    const SceneObject* f = follow.get();
    const SceneObject* l = look_at.get();
    if (f) track(follow_track_, *f, dt);
    else follow_track_.target = nullptr;
    if (l == f && f) look_track_ = follow_track_;  // one target, one tracked point
    else if (l) track(look_track_, *l, dt);
    else look_track_.target = nullptr;
    place();
}

void VirtualCamera::snap() {
    // Clearing the targets and shown_ sends track down its jump branch; shown_ is then restored
    // for the brain.
    follow_track_.target = look_track_.target = nullptr;
    const bool shown = shown_;
    shown_ = false;
    update(0.0f);
    shown_ = shown;
}

void VirtualCamera::on_enable() {
    CameraSystem& system = World::current().system<CameraSystem>();
    // A fresh number on each enable lets the camera enabled last win a tie.
    activation_ = system.next_activation();
    system.add(*this);
    snap();
}

void VirtualCamera::on_disable() {
    if (auto* system = World::current().find_system<CameraSystem>()) system->remove(*this);
    shown_ = false;
}

}  // namespace eng::camera

WK_COMPONENT(eng::camera::VirtualCamera, "Engine.Camera.VirtualCamera") {
    f.field("priority", &eng::camera::VirtualCamera::priority);
    f.field("follow", &eng::camera::VirtualCamera::follow);
    f.field("lookAt", &eng::camera::VirtualCamera::look_at);
    f.field("followOffset", &eng::camera::VirtualCamera::follow_offset);
    f.field("lookOffset", &eng::camera::VirtualCamera::look_offset);
    f.field("deadZone", &eng::camera::VirtualCamera::dead_zone);
    f.field("damping", &eng::camera::VirtualCamera::damping);
    f.field("fieldOfView", &eng::camera::VirtualCamera::field_of_view);
    f.field("boundFollow", &eng::camera::VirtualCamera::bound_follow);
    f.field("followMin", &eng::camera::VirtualCamera::follow_min);
    f.field("followMax", &eng::camera::VirtualCamera::follow_max);
}
