#pragma once
/// Spawns one non-player character every `interval` seconds while fewer than `maxNPC` are alive.
/// The timer starts full, so the first character comes on the first frame; while the count is at
/// the maximum the timer stands still. A character counts from the moment its spawn routine has
/// finished its set-up (one frame after instantiation), not during its first frame.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "persistence/persistable.h"
#include "upgrades/global_level_follower.h"

namespace Tarnwick::ForgewellFramework {

class CharacterControl;
class NPCVariation;
class ResourceHolder;

class NPCSpawner : public eng::Component, public Utils::IPersistable {
public:
    /// Where a new character walks first (authored).
    eng::Ref<eng::SceneObject> initialTargetNPC;
    /// Seconds counted towards the next spawn.
    float timer = 0.0f;
    /// The characters alive, by their holder, in spawn order.
    std::vector<std::pair<eng::Ref<ResourceHolder>, eng::Ref<CharacterControl>>> consumers;
    /// The most characters alive at once.
    int maxNPC = 0;
    /// Seconds between spawns.
    float interval = 0.0f;

    float Interval() const { return interval; }
    void SetInterval(float value) { interval = value; }
    float Timer() const { return timer; }
    void SetTimer(float value) { timer = value; }
    /// The characters alive (entries whose character was destroyed elsewhere are dropped first).
    int AliveCount();

    /// Starts one spawn now, outside the timer.
    void SpawnNPC();

    /// Levels of the spawner's instance upgrades are kept per spawner object.
    Utils::PersistencyType GetPersistencyType() override { return Utils::PersistencyType::ScenePersistent; }
    eng::SceneObject* GetSceneObject() override { return &scene_object(); }

    void on_start() override;
    void on_frame() override;

protected:
    /// The timed routine that spawns one character.
    virtual eng::Routine SpawnNPCCo() = 0;
    /// The entry of this holder in `consumers` (end() when absent).
    auto FindConsumer(const ResourceHolder* holder) -> decltype(consumers)::iterator;

    /// A character being spawned: its object and its control, both weak.
    struct Spawned {
        eng::Ref<eng::SceneObject> object;
        eng::Ref<CharacterControl> control;
    };
    /// The first half of a spawn: instantiates `kind`'s template under this spawner and wakes its
    /// control with `kind`. Without a template, or with a copy that has no CharacterControl, it
    /// logs (naming `variationField` and `role`, e.g. "customer") and returns an empty result.
    Spawned InstantiateCharacter(NPCVariation* kind, std::string_view variationField, std::string_view role);
    /// The second half, one frame later: the character's holder, after its TargetHolder was sent
    /// to `initialTargetNPC`. Null when the character is gone, or has no holder (logged, naming
    /// `withoutHolder`, and destroyed).
    ResourceHolder* SetUpSpawned(const Spawned& spawned, std::string_view role, std::string_view withoutHolder);
    /// The tag of this spawner's log lines, e.g. "[ConsumerSpawner] ".
    virtual std::string_view LogTag() const = 0;

    /// The spawner's levels that follow their assets' global levels (bought on upgrade pads).
    Upgrades::GlobalLevelFollower levels_;
};

}  // namespace Tarnwick::ForgewellFramework
