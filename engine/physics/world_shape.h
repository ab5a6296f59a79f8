#pragma once
// Internal: a collider's shape placed in the world, in the form the tests and queries use. Spheres
// and capsules become "round" shapes (a core segment swept by a radius; a sphere's segment has
// zero length); boxes keep their world axes.
#include <cstdint>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/shape.h"

namespace eng::physics {

enum class ShapeKind : std::uint8_t { round, box };

struct WorldShape {
    ShapeKind kind = ShapeKind::round;
    glm::vec3 center{0.0f};  // box centre, or the midpoint of the round shape's segment
    glm::vec3 p0{0.0f};      // round: segment ends (equal for a sphere)
    glm::vec3 p1{0.0f};
    float radius = 0.0f;     // round
    glm::mat3 axes{1.0f};    // box: columns are the world directions of the local axes
    glm::vec3 half{0.0f};    // box: half extents along `axes`
    Aabb bounds;
};

// `shape` under `pose` (rotation normalised here). See `Pose` for how scale applies.
WorldShape make_world_shape(const Shape& shape, const Pose& pose);
// The same, written into `out` (the per-step path: no temporary).
void place(WorldShape& out, const Shape& shape, const Pose& pose);

// Moves a placed shape without re-deriving it.
void translate(WorldShape& shape, const glm::vec3& delta);

// The world pose of something placed at `local` relative to a body at (position, rotation).
Pose compose(const glm::vec3& position, const glm::quat& rotation, const Pose& local);

// The local pose that `compose` maps to `world` for a body at (position, rotation).
Pose relative(const glm::vec3& position, const glm::quat& rotation, const Pose& world);

}  // namespace eng::physics
