/*
 * Mixes two shots field by field, so position, rotation and lens all move by the same t.
 */
#include "engine/camera/shot.h"

#include "engine/math/mathf.h"
#include "engine/math/rotation.h"

namespace eng::camera {

Shot blend(const Shot& a, const Shot& b, float t) {
    return {mathf::lerp(a.position, b.position, t), mathf::slerp(a.rotation, b.rotation, t),
            mathf::lerp(a.field_of_view, b.field_of_view, t)};
}

}  // namespace eng::camera
