#pragma once
/// The values of the tween operations at an eased progress p (0 at the start, 1 at the end).
/// World and local tweens share these: a local tween feeds local values in.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng::tween {

/// Straight move: the point at `p` on the line from `start` to `end` (p outside [0, 1], from an
/// overshooting curve ease, extrapolates). Exactly `end` at p = 1.
glm::vec3 move_value(glm::vec3 start, glm::vec3 end, float p);

/// Rotation: the shortest-arc spherical interpolation from `start` to `end` at `p`.
glm::quat rotate_value(glm::quat start, glm::quat end, float p);

/// Height of the jump arc above the straight line at `p`, as a fraction of the jump power:
/// 4p(1 − p), a parabola rising as an out-quad to 1 at p = ½ and falling back as an in-quad,
/// exactly 0 at p = 0 and p = 1.
float jump_arc(float p);

/// Jump: the straight move from `start` to `end` at `p` (horizontal and vertical alike), lifted
/// by `power` × `jump_arc(p)` along +Y. Exactly `end` at p = 1; the lift peaks at `power` halfway
/// along the path.
glm::vec3 jump_value(glm::vec3 start, glm::vec3 end, float power, float p);

}  // namespace eng::tween
