#pragma once
/// Small operations on 2-float vectors.
#include <glm/glm.hpp>

namespace TarnVector2Extensions {

/// The ground-plane point (v.x, 0, v.y).
inline glm::vec3 FromPlaneToVector3(glm::vec2 v) { return {v.x, 0.0f, v.y}; }

}  // namespace TarnVector2Extensions
