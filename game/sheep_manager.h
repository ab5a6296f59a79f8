#pragma once
/// The scene's sheep manager: registers every sheep, feeds fleeing sheep standing in the pen's
/// trigger volume into the active spline queue, swaps the queue for the one of the queue
/// upgrade's level, clears sheep off a new queue's ground, and walks sheep back to the field.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"
#include "engine/physics/layer_table.h"
#include "persistence/persistable.h"

namespace eng {
class Collider;
class SplineFollower;
}  // namespace eng
namespace Tarnwick::ForgewellFramework {
class TriggerEventSender;
}
namespace Tarnwick::Upgrades {
class Upgrade;
}

namespace Tarnwick::Woldkeep {

class Sheep;
class SplineQueue;

class SheepManager : public eng::Component, public Utils::IPersistable {
public:
    /// The queue level after a queue upgrade.
    inline static eng::StaticEvent<int> OnSheepQueueUpgraded;
    /// The manager of the scene (the latest created), or null.
    static SheepManager* Instance();

    // Authored.
    /// The point fleeing sheep are bent towards.
    eng::Ref<eng::SceneObject> sheepTarget;
    eng::Ref<eng::SceneObject> sheepSpawnPosition;
    eng::Ref<eng::SceneObject> fieldCenterPosition;
    float fieldCenterRadius = 3.0f;
    /// World units per second of the walk back to the field centre.
    float sheepGetAwaySpeed = 3.0f;
    /// A template carrying a `Sheep`.
    eng::Ref<eng::SceneObject> sheepTemplate;
    /// The pen's trigger volume at the queue entrance.
    eng::Ref<ForgewellFramework::TriggerEventSender> sheepQueueTrigger;
    eng::physics::LayerMask sheepLayer = eng::physics::all_layers;
    /// Its level selects the queue.
    eng::Ref<Upgrades::Upgrade> queueUpgrade;
    eng::Ref<eng::SceneObject> queueObj;
    eng::Ref<SplineQueue> queue;
    /// One queue per level, index = level.
    std::vector<eng::Ref<SplineQueue>> allQueues;
    /// Raised each time a sheep enters the active queue.
    eng::BoundEvent<> onSheepEnter;

    // Run-time.
    std::vector<eng::Ref<Sheep>> sheepList;
    /// In the pen's volume and not yet handed to the queue.
    std::vector<eng::Ref<Sheep>> sheepInTriggerList;

    /// Registers the sheep (once) and gives it `sheepTarget` as its target.
    void AddSheep(Sheep* sheep);
    /// Instantiates `sheepTemplate` at `sheepSpawnPosition`.
    void SpawnSheep();
    /// Walks the sheep (free of its agent) to a random point of the field centre circle.
    static void MoveSheepToTheCenterOfTheField(Sheep* sheep);
    /// A sheep taken in by a shearing machine or group: detach it from the active queue.
    void OnSheepTakenIn(Sheep* sheep);

    Utils::PersistencyType GetPersistencyType() override { return Utils::PersistencyType::ScenePersistent; }
    eng::SceneObject* GetSceneObject() override { return &scene_object(); }

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_destroy() override;

private:
    void OnSheepEnterTrigger(eng::Collider& other);
    void OnSheepExitTrigger(eng::Collider& other);
    void OnUnitEnteredQueue(eng::SplineFollower* unit);
    void OnQueueUpgradeLevel(int oldLevel, int newLevel);
    void SelectQueueForLevel(int level);
    void SwitchToQueue(eng::Ref<SplineQueue> next);
    void ClearTheWayFor(SplineQueue& next);
    glm::vec3 RandomPointOfTheFieldCentre() const;

    inline static eng::Ref<SheepManager> instance_;
    eng::Ref<ForgewellFramework::TriggerEventSender> subscribedTrigger_;
    eng::Ref<SplineQueue> subscribedQueue_;
    eng::Ref<Upgrades::Upgrade> subscribedUpgrade_;
};

}  // namespace Tarnwick::Woldkeep
