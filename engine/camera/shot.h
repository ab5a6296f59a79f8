#pragma once
/// What a camera shows: where it is, where it looks and how wide.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::camera {

struct Shot {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Full vertical opening angle in degrees.
    float field_of_view = 60.0f;
};

/// The shot `t` of the way from `a` to `b` (t in [0, 1], already eased): positions and lenses
/// linear, rotations along the shorter arc.
Shot blend(const Shot& a, const Shot& b, float t);

}  // namespace eng::camera
