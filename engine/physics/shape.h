#pragma once
/// Collider shapes in their local frame, the pose that places them in the world, and world bounds.
#include <cstdint>
#include <string>
#include <variant>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng::physics {

/// A principal axis of a local frame.
enum class Axis : std::uint8_t { x, y, z };

/// A sphere in the collider's local frame.
struct Sphere {
    glm::vec3 center{0.0f};  ///< Centre in the local frame.
    float radius = 0.5f;     ///< Radius, >= 0.
};

/// A box, axis-aligned in the collider's local frame and so oriented in the world by the pose's
/// rotation.
struct Box {
    glm::vec3 center{0.0f};        ///< Centre in the local frame.
    glm::vec3 half_extents{0.5f};  ///< Half size along each local axis, each >= 0.
};

/// A capsule: a segment along a local axis through `center`, swept by `radius`.
struct Capsule {
    glm::vec3 center{0.0f};  ///< Centre in the local frame.
    float radius = 0.5f;     ///< Radius, >= 0.
    float height = 2.0f;     ///< Full length along the axis, caps included; below 2 × radius it is a sphere.
    Axis axis = Axis::y;     ///< Local axis of the segment.
};

/// One of the collider shapes.
using Shape = std::variant<Sphere, Box, Capsule>;

/// Where a collider (or a body) is: position, rotation, and a scale applied in the local frame
/// before the rotation.
///
/// Scale is exact for boxes (per axis) and for the centre of every shape. A sphere's radius scales by
/// the largest absolute component; a capsule's height by the component of its axis and its radius by
/// the larger of the other two. Negative components act as their absolute value for sizes.
struct Pose {
    glm::vec3 position{0.0f};                        ///< World position (or position in the body).
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};      ///< Rotation (w, x, y, z); identity by default.
    glm::vec3 scale{1.0f};                           ///< Local scale.
};

/// An axis-aligned box in world space; `min` <= `max` on every axis.
struct Aabb {
    glm::vec3 min{0.0f};  ///< Smallest corner.
    glm::vec3 max{0.0f};  ///< Largest corner.
};

/// True when the two boxes share a point (touching counts).
inline bool overlaps(const Aabb& a, const Aabb& b) {
    // Non-short-circuit on purpose: one well-predicted branch instead of six.
    return static_cast<bool>((a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.z <= b.max.z) &
                             (b.min.z <= a.max.z) & (a.min.y <= b.max.y) & (b.min.y <= a.max.y));
}

/// True when every component of the two poses is equal.
bool same_pose(const Pose& a, const Pose& b);

/// An empty string when every number of the shape is finite and every size non-negative; otherwise
/// a message naming the shape and the bad value.
std::string validate(const Shape& shape);
/// An empty string when position, rotation and scale are finite and the rotation is not zero (it
/// need not be normalised; the world normalises it); otherwise a message naming the bad value.
std::string validate(const Pose& pose);

}  // namespace eng::physics
