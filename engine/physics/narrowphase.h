#pragma once
// Internal: exact tests between placed shapes. Touching counts as overlapping. Every function is a
// pure function of its arguments, so both broadphase modes get the same answers.
#include <glm/vec3.hpp>

#include "engine/physics/world_shape.h"

namespace eng::physics {

// Whether the two shapes share a point.
bool shapes_overlap(const WorldShape& a, const WorldShape& b);

// How to move `a` out of `b`: `normal` (unit, from b towards a) times `depth` (> 0). False when they
// do not penetrate.
bool shapes_penetration(const WorldShape& a, const WorldShape& b, glm::vec3& normal, float& depth);

// Where a ray from `origin` along the unit `direction` first enters `shape` within `max_distance`.
// False when it misses or when `shape` contains the origin (its surface counts as inside).
bool ray_shape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
               float max_distance, float& distance, glm::vec3& normal);

// Squared distance between segments [p1, q1] and [p2, q2]; `c1` and `c2` get the closest points.
float segment_segment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                      glm::vec3& c1, glm::vec3& c2);

// Squared distance between the segment [a, b] and the box [-half, half], all in the box's frame;
// `closest` gets the parameter of the segment's closest point.
float segment_box(const glm::vec3& a, const glm::vec3& b, const glm::vec3& half, float& closest);

}  // namespace eng::physics
