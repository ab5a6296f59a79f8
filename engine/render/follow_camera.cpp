/*
 * Moves a camera rig towards a fixed offset from its target. `snap` places it at once on start,
 * then `follow` eases it on every late frame; both take the place from `wanted_position` and
 * finish with `face_target`.
 */
#include "engine/render/follow_camera.h"

#include <cmath>

#include "engine/data/fields.h"
#include "engine/time/clock.h"

namespace eng::render {

glm::vec3 FollowCamera::wanted_position() const {
    if (SceneObject* t = target.get()) return t->transform().position() + offset;
    return transform().position();
}

void FollowCamera::snap() {
    if (!target) return;
    transform().set_position(wanted_position());
    face_target();
}

void FollowCamera::face_target() {
    // From where the rig wants to be, not from where it lags: the view keeps one direction.
    if (look_at_target) transform().set_forward(look_offset - offset);
}

void FollowCamera::follow(float dt) {
    SceneObject* t = target.get();
    if (!t) return;
    const glm::vec3 wanted = wanted_position();
    // Handled apart because the easing below divides by `smooth_time`.
    if (smooth_time <= 0.0f) {
        transform().set_position(wanted);
    } else if (dt > 0.0f) {
        // The exponential makes the result independent of frame rate when the target stands still:
        // two steps of dt/2 cover the same share as one of dt. With dt equal to `smooth_time`, k
        // is about 0.63. A dt of 0 moves nothing.
        const float k = 1.0f - std::exp(-dt / smooth_time);
        const glm::vec3 p = transform().position();
        transform().set_position(p + (wanted - p) * k);
    }
    face_target();
}

void FollowCamera::on_late_frame() { follow(time::delta_time()); }

}  // namespace eng::render

WK_COMPONENT(eng::render::FollowCamera, "Engine.Render.FollowCamera") {
    f.field("target", &eng::render::FollowCamera::target);
    f.field("offset", &eng::render::FollowCamera::offset);
    f.field("smoothTime", &eng::render::FollowCamera::smooth_time);
    f.field("lookAtTarget", &eng::render::FollowCamera::look_at_target);
    f.field("lookOffset", &eng::render::FollowCamera::look_offset);
}
