#pragma once
/// The hub of a walking character: takes a character variation, works on a private run-time copy
/// of it (its own upgrade records and brain copy), and drives that copy's brain through the
/// component lifecycle. With a `ResourceHolder` on the same object, the set-up adds the variation's
/// carrying capacity at this character's level; customers also get the count of wool they want.
///
/// Characters with an authored variation set themselves up on creation; spawned characters when
/// the spawner calls `ManualAwake`. Without a variation the component stays idle.
///
/// Capacity and speed levels follow their upgrade assets' global levels (bought on upgrade pads):
/// a level bought later re-applies the capacity at once; speed is read where it is used.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "persistence/persistable.h"
#include "resources/resource_pack.h"
#include "upgrades/global_level_follower.h"

namespace Tarnwick::ForgewellFramework {

class CharacterVariation;

class CharacterControl : public eng::Component, public Utils::IPersistable {
public:
    /// The kind of character (authored, or set by `ManualAwake`).
    eng::Ref<CharacterVariation> variation;
    /// The run-time copy of `variation` this character uses; unset until the set-up ran.
    eng::Ref<CharacterVariation> data;
    /// The set-up has run.
    bool initialized = false;
    /// Counter used to name customers ("Client-01", ...); grows for the whole run.
    inline static int clientNumber = 0;

    /// Sets `variation` and runs the set-up (once per character: later calls do nothing).
    void ManualAwake(CharacterVariation* variation);
    /// The run-time copy of the variation (null before the set-up).
    CharacterVariation* Data() const { return data.get(); }

    /// The copy's persistency (NonPersistent while there is no copy).
    Utils::PersistencyType GetPersistencyType() override;
    /// This character's scene object.
    eng::SceneObject* GetSceneObject() override { return &scene_object(); }

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_physics_step() override;
    void on_destroy() override;

private:
    void SetUp();
    void SetUpCustomer();
    /// Replaces the capacity this character added to its holder by the one of its current level.
    void ApplyCapacity();

    Upgrades::GlobalLevelFollower levels_;
    /// What the set-up added to the holder's capacity (a copy of the level's pack).
    ResourcePack addedCapacity_;
};

}  // namespace Tarnwick::ForgewellFramework
