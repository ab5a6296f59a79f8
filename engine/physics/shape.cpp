/*
 * Backs the colliders' descriptions with an exact pose comparison and two checks that return their
 * verdict as text. Each `validate` overload stops at the first bad value, and an empty string
 * means that all its tests passed. `place` in world_shape.cpp does not repeat these checks, so
 * input must pass here before it is placed.
 */
#include "engine/physics/shape.h"

#include <cmath>

#include <fmt/format.h>

namespace eng::physics {
namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string text(const glm::vec3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

}  // namespace

// Compares components exactly, with no tolerance. A rotation q and its negation -q turn things
// alike but count as different here, and a pose holding a NaN is not even equal to itself.
bool same_pose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
           a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w && a.scale == b.scale;
}

std::string validate(const Shape& shape) {
    if (const auto* s = std::get_if<Sphere>(&shape)) {
        if (!finite(s->center)) return fmt::format("sphere centre {} is not finite", text(s->center));
        if (!std::isfinite(s->radius) || s->radius < 0.0f)
            return fmt::format("sphere radius {} must be finite and >= 0", s->radius);
        return {};
    }
    if (const auto* b = std::get_if<Box>(&shape)) {
        if (!finite(b->center)) return fmt::format("box centre {} is not finite", text(b->center));
        if (!finite(b->half_extents) || b->half_extents.x < 0.0f || b->half_extents.y < 0.0f ||
            b->half_extents.z < 0.0f)
            return fmt::format("box half extents {} must be finite and >= 0", text(b->half_extents));
        return {};
    }
    // Sphere and Box have returned by now, so only Capsule can be left. A further alternative in
    // `Shape` would make this `std::get` throw until it gets a branch above.
    const auto& c = std::get<Capsule>(shape);
    if (!finite(c.center)) return fmt::format("capsule centre {} is not finite", text(c.center));
    if (!std::isfinite(c.radius) || c.radius < 0.0f)
        return fmt::format("capsule radius {} must be finite and >= 0", c.radius);
    if (!std::isfinite(c.height) || c.height < 0.0f)
        return fmt::format("capsule height {} must be finite and >= 0", c.height);
    // A cast can put any byte into the enum, and the axis switch in `place` has no default: an
    // unlisted value would leave both scale factors at 0.
    if (c.axis != Axis::x && c.axis != Axis::y && c.axis != Axis::z)
        return fmt::format("capsule axis {} is not x, y or z", static_cast<int>(c.axis));
    return {};
}

std::string validate(const Pose& pose) {
    if (!finite(pose.position)) return fmt::format("position {} is not finite", text(pose.position));
    const glm::quat& q = pose.rotation;
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return fmt::format("rotation ({}, {}, {}, {}) is not finite", q.w, q.x, q.y, q.z);
    // Normalising divides by the length, so a zero quaternion has no usable direction. Other
    // lengths are accepted.
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f) return "rotation is the zero quaternion";
    // Zero and negative scales pass, since `place` takes absolute values for sizes.
    if (!finite(pose.scale)) return fmt::format("scale {} is not finite", text(pose.scale));
    return {};
}

}  // namespace eng::physics
