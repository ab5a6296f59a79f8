/*
 * Lets calls authored on a component react to the level flow. It subscribes to the static events
 * of LevelEvents on creation, and each private handler invokes the matching bound event.
 */
#include "levels/level_editor_events.h"

#include "engine/data/bound_event_codec.h"
#include "engine/data/fields.h"
#include "levels/level_events.h"

namespace Tarnwick::Levels::Utils {

void LevelEditorEvents::on_create() {
    // LevelEvents raises this after its counter has stepped, so the authored calls already see the
    // new level's numbers.
    LevelEvents::OnNextLevel.add(this, &LevelEditorEvents::Next);
    LevelEvents::OnStartLevel.add(this, &LevelEditorEvents::Start);
    LevelEvents::OnWinLevel.add(this, &LevelEditorEvents::Win);
    LevelEvents::OnLoseLevel.add(this, &LevelEditorEvents::Lose);
    LevelEvents::OnResetLevel.add(this, &LevelEditorEvents::Reset);
}

// The static events do not belong to this object, so every add in on_create needs its remove here;
// a new subscription must be entered in both.
void LevelEditorEvents::on_destroy() {
    LevelEvents::OnNextLevel.remove(this, &LevelEditorEvents::Next);
    LevelEvents::OnStartLevel.remove(this, &LevelEditorEvents::Start);
    LevelEvents::OnWinLevel.remove(this, &LevelEditorEvents::Win);
    LevelEvents::OnLoseLevel.remove(this, &LevelEditorEvents::Lose);
    LevelEvents::OnResetLevel.remove(this, &LevelEditorEvents::Reset);
}

}  // namespace Tarnwick::Levels::Utils

using Tarnwick::Levels::Utils::LevelEditorEvents;
WK_COMPONENT(LevelEditorEvents, "Tarnwick.Levels.Utils.LevelEditorEvents") {
    f.field("OnLoadLevel", &LevelEditorEvents::OnLoadLevel);
    f.field("OnStartLevel", &LevelEditorEvents::OnStartLevel);
    f.field("OnWinLevel", &LevelEditorEvents::OnWinLevel);
    f.field("OnLoseLevel", &LevelEditorEvents::OnLoseLevel);
    f.field("OnResetLevel", &LevelEditorEvents::OnResetLevel);
}
