/*
 * Rewrites the local position, rotation and scale every frame, so changes made to them elsewhere
 * last only until this next runs.
 */
#include "game/locked_transform.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/data/fields.h"

namespace Tarnwick::Woldkeep {

void LockedTransform::on_frame() {
    transform().set_local_position(positionOffset);
    // The quaternion takes w first, so this is the identity rotation.
    transform().set_local_rotation(glm::quat(1, 0, 0, 0));
    transform().set_local_scale(glm::vec3(1.0f));
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::LockedTransform, "Tarnwick.Woldkeep.LockedTransform") {
    f.field("positionOffset", &Tarnwick::Woldkeep::LockedTransform::positionOffset);
}
