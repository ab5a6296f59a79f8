/*
 * Turns a local shape and a pose into the world-space form that the overlap and ray tests read,
 * and converts poses between body and world space. `place` does the main work: it resolves scale
 * and rotation once and derives the bounds from the result, so shape and bounds agree. `translate`
 * then shifts a placed shape cheaply, and `compose` and `relative` undo each other up to rounding.
 */
#include "engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace eng::physics {
namespace {

float max_abs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

glm::vec3 axis_vector(Axis axis) {
    switch (axis) {
        case Axis::x: return {1.0f, 0.0f, 0.0f};
        case Axis::z: return {0.0f, 0.0f, 1.0f};
        case Axis::y: break;
    }
    return {0.0f, 1.0f, 0.0f};
}

// A unit rotation; inputs already within rounding of unit length are kept as they are.
glm::quat unit(const glm::quat& q) {
    const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // The tolerance applies to the squared length. Skipping the division keeps unit input bit for
    // bit; (0, 0, 0, 2) has n2 = 4 and is multiplied by 0.5. A zero quaternion must not get here.
    if (std::fabs(n2 - 1.0f) <= 1e-6f) return q;
    return q * (1.0f / std::sqrt(n2));
}

glm::vec3 placed_center(const glm::vec3& local, const Pose& pose) {
    // A centred shape takes the position exactly, without rotation work or rounding.
    if (local.x == 0.0f && local.y == 0.0f && local.z == 0.0f) return pose.position;
    return pose.position + unit(pose.rotation) * (pose.scale * local);
}

}  // namespace

// Writes only the fields its kind uses, plus centre and bounds. A reused `w` can keep old values
// in the rest, so readers must go by `kind`.
void place(WorldShape& w, const Shape& shape, const Pose& pose) {
    const glm::vec3& s = pose.scale;
    if (const auto* sphere = std::get_if<Sphere>(&shape)) {
        w.kind = ShapeKind::round;
        w.center = placed_center(sphere->center, pose);
        w.p0 = w.center;
        w.p1 = w.center;
        // The largest scale factor keeps it a sphere: radius 0.5 under scale (1, -3, 2) becomes
        // 1.5.
        w.radius = sphere->radius * std::max(std::fabs(s.x), max_abs(s.y, s.z));
    } else if (const auto* box = std::get_if<Box>(&shape)) {
        w.kind = ShapeKind::box;
        w.center = placed_center(box->center, pose);
        w.axes = glm::mat3_cast(unit(pose.rotation));
        w.half = glm::abs(s) * box->half_extents;
    } else {
        const auto& capsule = std::get<Capsule>(shape);
        w.kind = ShapeKind::round;
        w.center = placed_center(capsule.center, pose);
        float along = 0.0f;
        float across = 0.0f;
        switch (capsule.axis) {
            case Axis::x: along = std::fabs(s.x); across = max_abs(s.y, s.z); break;
            case Axis::z: along = std::fabs(s.z); across = max_abs(s.x, s.y); break;
            case Axis::y: along = std::fabs(s.y); across = max_abs(s.x, s.z); break;
        }
        w.radius = capsule.radius * across;
        // The height includes both caps, so the scaled radius comes off each half. At scale 1,
        // height 2 and radius 0.5 give 0.5; height 0.8 would give -0.1, and the clamp makes it a
        // sphere.
        const float half_segment = std::max(0.0f, 0.5f * capsule.height * along - w.radius);
        const glm::quat& q = pose.rotation;
        // With x, y and z all zero the rotation is the identity, so the axis is used unrotated and
        // the segment stays exactly axis-aligned.
        const glm::vec3 direction = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f ? axis_vector(capsule.axis)
                                                                              : unit(q) * axis_vector(capsule.axis);
        w.p0 = w.center - direction * half_segment;
        w.p1 = w.center + direction * half_segment;
    }

    if (w.kind == ShapeKind::round) {
        const glm::vec3 r(w.radius);
        w.bounds.min = glm::min(w.p0, w.p1) - r;
        w.bounds.max = glm::max(w.p0, w.p1) + r;
    } else {
        // Projection of the box on each world axis: sum of |axis component| × half extent.
        glm::vec3 extent(0.0f);
        // A unit cube of half extents 1 turned 45 degrees about z reaches about 0.707 + 0.707 =
        // 1.414 along x and y, and still 1 along z.
        for (int i = 0; i < 3; ++i) extent += glm::abs(w.axes[i]) * w.half[i];
        w.bounds.min = w.center - extent;
        w.bounds.max = w.center + extent;
    }
}

WorldShape make_world_shape(const Shape& shape, const Pose& pose) {
    WorldShape w;
    place(w, shape, pose);
    return w;
}

// Valid only while rotation, scale and the shape itself are unchanged, since axes, radius and half
// extents are left alone.
void translate(WorldShape& shape, const glm::vec3& delta) {
    shape.center += delta;
    shape.p0 += delta;
    shape.p1 += delta;
    shape.bounds.min += delta;
    shape.bounds.max += delta;
}

// The body has no scale of its own: the local position is only rotated and shifted, and the local
// scale passes through.
Pose compose(const glm::vec3& position, const glm::quat& rotation, const Pose& local) {
    const glm::quat r = glm::normalize(rotation);
    Pose world;
    world.position = position + r * local.position;
    world.rotation = r * glm::normalize(local.rotation);
    world.scale = local.scale;
    return world;
}

Pose relative(const glm::vec3& position, const glm::quat& rotation, const Pose& world) {
    // The inverse goes on the left, so that `compose`, which multiplies by the rotation on the
    // left, cancels it.
    const glm::quat inverse = glm::inverse(glm::normalize(rotation));
    Pose local;
    local.position = inverse * (world.position - position);
    local.rotation = inverse * glm::normalize(world.rotation);
    local.scale = world.scale;
    return local;
}

}  // namespace eng::physics
