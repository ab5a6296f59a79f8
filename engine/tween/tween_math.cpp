/*
 * Pure functions from start, end and eased progress to a pose; a jump is the straight move plus a
 * parabola on y.
 */
#include "engine/tween/tween_math.h"

#include "engine/math/mathf.h"
#include "engine/math/rotation.h"

namespace eng::tween {

glm::vec3 move_value(glm::vec3 start, glm::vec3 end, float p) {
    return mathf::lerp_unclamped(start, end, p);
}

glm::quat rotate_value(glm::quat start, glm::quat end, float p) {
    return mathf::slerp_unclamped(start, end, p);
}

float jump_arc(float p) {
    // At p = 0.25 this gives 4 * 0.25 * 0.75 = 0.75. Beyond p = 1 it turns negative, so with an
    // overshooting ease a jump of positive power dips below its line.
    return 4.0f * p * (1.0f - p);
}

glm::vec3 jump_value(glm::vec3 start, glm::vec3 end, float power, float p) {
    glm::vec3 v = move_value(start, end, p);
    v.y += power * jump_arc(p);
    return v;
}

}  // namespace eng::tween
