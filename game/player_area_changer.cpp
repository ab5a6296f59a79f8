/*
 * Turns trigger crossings into two static events, one for entering and one for leaving; colliders
 * without the "Player" tag are ignored.
 */
#include "game/player_area_changer.h"

#include "engine/data/fields.h"
#include "engine/physics/collider.h"

namespace Tarnwick::Woldkeep {

void PlayerAreaChanger::on_trigger_enter(eng::Collider& other) {
    if (other.scene_object().compare_tag("Player")) OnEnterManagementArea.raise();
}

void PlayerAreaChanger::on_trigger_exit(eng::Collider& other) {
    if (other.scene_object().compare_tag("Player")) OnEnterHerdingArea.raise();
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::PlayerAreaChanger, "Tarnwick.Woldkeep.PlayerAreaChanger") {}
