/*
 * Carries a scene object along a path by feeding frame time to a cursor. Each update matches the
 * cursor to the path's spline, advances it, writes the transform and raises the arrival event
 * last.
 */
#include "engine/spline/spline_follower.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/spline/spline_follower_system.h"
#include "engine/spline/spline_path.h"

WK_COMPONENT(eng::SplineFollower, "SplineFollower") { eng::SplineFollower::describe_fields(f); }

namespace eng {

void SplineFollower::describe_fields(Fields<SplineFollower>& f) {
    f.field("spline", &SplineFollower::path_);
    f.field("position", &SplineFollower::authored_position_);
    f.field("speed", &SplineFollower::authored_speed_);
    f.field("playing", &SplineFollower::authored_playing_);
    f.field("faceAlongPath", &SplineFollower::face_along_path_);
}

SplineCursor& SplineFollower::cursor() const {
    if (!authored_applied_) {
        // Applied once, on first access. The setters come through here too, so a value set before
        // the first update replaces the authored one instead of being overwritten later.
        authored_applied_ = true;
        cursor_.set_position(authored_position_);
        cursor_.set_speed(authored_speed_);
        if (authored_playing_) cursor_.play();
    }
    return cursor_;
}

void SplineFollower::on_enable() { World::current().system<SplineFollowerSystem>().add(*this); }

void SplineFollower::on_disable() {
    if (auto* s = World::current().find_system<SplineFollowerSystem>()) s->remove(*this);
}

SplinePath* SplineFollower::spline() const { return path_.get(); }

void SplineFollower::set_spline(SplinePath* path) {
    path_ = Ref<SplinePath>(path);
    cursor().set_spline(path ? &path->spline() : nullptr);
}

const Spline* SplineFollower::sync() {
    SplinePath* path = path_.get();
    const Spline* s = path ? &path->spline() : nullptr;
    // Set only on a change: set_spline clears the reported flag, so setting it every frame would
    // raise the event on each update spent at the end.
    if (cursor().spline() != s) cursor_.set_spline(s);
    return s;
}

void SplineFollower::advance(float dt) {
    const Spline* spline = sync();
    if (spline == nullptr) return;
    const bool arrived = cursor_.advance(dt);
    Transform& t = transform();
    if (face_along_path_) {
        const Spline::Sample at = spline->sample_at(cursor_.position());
        t.set_position(at.position);
        // A single-point path has a zero tangent, which gives no direction, so the forward stays
        // as it was.
        if (glm::dot(at.tangent, at.tangent) > 0.0f) t.set_forward(at.tangent);
    } else {
        t.set_position(spline->position_at(cursor_.position()));
    }
    // Raised after the transform is written, so listeners find the object already at the end.
    if (arrived) end_reached_.raise(*this);
}

void SplineFollowerSystem::library_update(float dt) {
    followers_.walk([dt](SplineFollower& f) { f.advance(dt); });
}

}  // namespace eng
