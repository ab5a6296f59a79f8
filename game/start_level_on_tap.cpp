/*
 * Waits for the tap-to-play event, switches on the listed objects and then starts the level.
 */
#include "game/start_level_on_tap.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "levels/level_events.h"
#include "levels/screens.h"

namespace Tarnwick::Woldkeep {

void StartLevelOnTap::on_create() {
    ForgewellFramework::TapToPlay::OnTapped.add(this, &StartLevelOnTap::Tapped);
}
void StartLevelOnTap::on_destroy() {
    ForgewellFramework::TapToPlay::OnTapped.remove(this, &StartLevelOnTap::Tapped);
}
void StartLevelOnTap::Tapped() {
    // Runs before StartLevel so that these objects are already active when the level starts. Empty
    // or destroyed entries are skipped.
    for (auto& shown : showOnTap)
        if (eng::SceneObject* o = shown.get()) o->set_active(true);
    Levels::LevelEvents::StartLevel();
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::StartLevelOnTap, "Tarnwick.Woldkeep.StartLevelOnTap") {
    f.field("showOnTap", &Tarnwick::Woldkeep::StartLevelOnTap::showOnTap);
}
