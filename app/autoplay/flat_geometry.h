#pragma once
// Plane geometry on the ground: the bot steers on x and z, so heights never count.
#include <cmath>

#include <glm/glm.hpp>

namespace app::autoplay {

/// The ground-plane part of a world vector: (x, z).
inline glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }
/// Distance between two points on the ground plane.
inline float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(Flat(a - b)); }
/// `v` of length one, or `fallback` where `v` is too short to have a direction.
inline glm::vec2 Unit(glm::vec2 v, glm::vec2 fallback = {0, 1}) {
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : fallback;
}
/// `v` turned counter-clockwise by `radians`.
inline glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace app::autoplay
