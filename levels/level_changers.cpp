/*
 * Connects level loads to scene loads and lets a level scene run when opened directly. A changer
 * listens to the counter on its own object, and the scene variant answers by requesting a scene
 * load. The checker records itself, then creates a manager if no LevelEvents lives; the level
 * counter sees the checker and skips its first load.
 */
#include "levels/level_changers.h"

#include <string>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/input/devices.h"
#include "engine/input/keyboard.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "levels/level_counter.h"
#include "levels/level_events.h"

namespace Tarnwick::Levels {

void LevelChanger::LoadLevel(LevelBase*) {}

// Order -20 puts this ahead of the counter's -10: the counter can raise its first OnLoadLevel in
// its own on_create, and a later subscriber would miss it.
void LevelChanger::on_create() {
    levelCounter = scene_object().get_component<LevelCounter>();
    if (LevelCounter* counter = levelCounter.get()) counter->OnLoadLevel.add(this, &LevelChanger::LoadLevel);
}

void LevelChanger::on_destroy() {
    if (LevelCounter* counter = levelCounter.get())
        counter->OnLoadLevel.remove(this, &LevelChanger::LoadLevel);
}

void Multi::LevelSceneChanger::LoadLevel(LevelBase* level) {
    if (auto* scene = dynamic_cast<LevelScene*>(level)) {
        eng::World::current().request_scene_load({scene->sceneName, -1});
        return;
    }
    // A null level lands here too, since dynamic_cast of null gives null; hence the fallback name.
    eng::log::error("Error: " + std::string(level ? level->name() : "(no level)") +
                    " is not a level asset this changer can show: " + "LevelSceneChanger");
}

LevelSceneChecker* LevelSceneChecker::Instance() {
    static const bool resetRegistered = (eng::static_registry::add([] { instance.reset(); }), true);
    (void)resetRegistered;
    return instance.get();
}

void LevelSceneChecker::on_create() {
    // The newest checker wins, the reverse of Register in the level counter, where the first copy
    // stays.
    if (LevelSceneChecker* older = Instance(); older != nullptr && older != this)
        eng::World::current().destroy(older->scene_object());
    // Must precede the instantiate below, so that a LevelCounter created from the template already
    // finds a checker.
    instance = this;
    if (LevelEvents::Instance() != nullptr) return;
    if (const eng::SceneObject* manager = levelManager.get()) eng::instantiate(*manager);
}

// Needs no state checks of its own: LevelEvents ignores a step that does not fit the current
// state.
void Utils::HackLevels::on_frame() {
    const eng::input::Keyboard& keys = eng::input::keyboard();
    if (keys.went_down(eng::input::Key::v)) LevelEvents::StartLevel();
    if (keys.went_down(eng::input::Key::b)) LevelEvents::WinLevel();
    if (keys.went_down(eng::input::Key::n)) LevelEvents::LoseLevel();
    if (keys.went_down(eng::input::Key::m)) LevelEvents::NextLevel();
}

void SceneManagerUtils::Reload() {
    eng::World& world = eng::World::current();
    world.request_scene_load({world.active_scene().name, -1});
}

}  // namespace Tarnwick::Levels

using namespace Tarnwick::Levels;

WK_COMPONENT_ORDERED(LevelChanger, "Tarnwick.Levels.LevelChanger", -20) {}
WK_COMPONENT_ORDERED(LevelSceneChanger, "Tarnwick.Levels.Multi.LevelSceneChanger", -20) {}
// Registered before any level counter of its batch is created.
WK_COMPONENT_ORDERED(LevelSceneChecker, "Tarnwick.Levels.LevelSceneChecker", -40) {
    f.field("levelManager", &LevelSceneChecker::levelManager);
}
WK_COMPONENT(Utils::HackLevels, "Tarnwick.Levels.Utils.HackLevels") {}
