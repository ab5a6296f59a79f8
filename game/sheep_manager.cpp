/*
 * Sheep reach the queue in two steps: trigger events collect them in a list, and the frame update
 * hands them to the current spline queue once they are fleeing. A queue change is a chain: the
 * level picks a queue, loose sheep are moved off its ground, its object is activated, and after a
 * short delay the old queue's units are transferred and its object is switched off. The
 * `subscribed…` references record where handlers were attached, so they can be removed there even
 * if the public fields have changed since.
 */
#include "game/sheep_manager.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/data/bound_event_codec.h"
#include "engine/event/method_registry.h"
#include "engine/math/bounds.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/static_registry.h"
#include "engine/render/shape_renderer.h"
#include "engine/spline/spline_follower.h"
#include "engine/tween/tween.h"
#include "foundation/generic_coroutines.h"
#include "game/shearing_group.h"
#include "game/sheep_machine.h"
#include "game/sheep.h"
#include "game/spline_queue.h"
#include "resources/trigger_event_sender.h"
#include "game/ref_list.h"
#include "upgrades/upgrade.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::TriggerEventSender;

// The static local's initializer runs on the first call only, so the reset is registered once
// however often this is called.
SheepManager* SheepManager::Instance() {
    static const bool resetRegistered = (eng::static_registry::add([] { instance_.reset(); }), true);
    (void)resetRegistered;
    return instance_.get();
}

void SheepManager::on_create() {
    Instance();  // registers the reset of the cached instance
    instance_ = this;
    ShearingGroup::OnSheepEnteredShearingArea.add(this, &SheepManager::OnSheepTakenIn);
    SheepMachine::OnSheepEnteredMachine.add(this, &SheepManager::OnSheepTakenIn);
    if (TriggerEventSender* trigger = sheepQueueTrigger.get()) {
        trigger->OnEnter.add(this, &SheepManager::OnSheepEnterTrigger);
        trigger->OnExit.add(this, &SheepManager::OnSheepExitTrigger);
        subscribedTrigger_ = trigger;
    }
    if (SplineQueue* q = queue.get()) {
        q->OnUnitEntered.add(this, &SheepManager::OnUnitEnteredQueue);
        // SwitchToQueue moves this subscription along when it replaces `queue`, so the handler
        // sits on one queue at a time.
        subscribedQueue_ = q;
    }
    if (Upgrades::Upgrade* upgrade = queueUpgrade.get()) {
        upgrade->OnUpdateLevel.add(this, &SheepManager::OnQueueUpgradeLevel);
        subscribedUpgrade_ = upgrade;
    }
}

// Without an upgrade the level counts as 0. If that level's queue and object are already set,
// SelectQueueForLevel returns early and no switch is scheduled.
void SheepManager::on_start() { SelectQueueForLevel(queueUpgrade ? queueUpgrade->Level() : 0); }

void SheepManager::on_destroy() {
    // These two events are static and do not end with this manager, so its handlers have to come
    // off them here.
    ShearingGroup::OnSheepEnteredShearingArea.remove(this, &SheepManager::OnSheepTakenIn);
    SheepMachine::OnSheepEnteredMachine.remove(this, &SheepManager::OnSheepTakenIn);
    if (TriggerEventSender* trigger = subscribedTrigger_.get()) {
        trigger->OnEnter.remove(this, &SheepManager::OnSheepEnterTrigger);
        trigger->OnExit.remove(this, &SheepManager::OnSheepExitTrigger);
    }
    if (SplineQueue* q = subscribedQueue_.get()) q->OnUnitEntered.remove(this, &SheepManager::OnUnitEnteredQueue);
    if (Upgrades::Upgrade* upgrade = subscribedUpgrade_.get())
        upgrade->OnUpdateLevel.remove(this, &SheepManager::OnQueueUpgradeLevel);
    subscribedTrigger_.reset();
    subscribedQueue_.reset();
    subscribedUpgrade_.reset();
}

void SheepManager::AddSheep(Sheep* sheep) {
    if (sheep == nullptr) return;
    if (!Contains(sheepList, sheep)) sheepList.emplace_back(sheep);
    // Also done for a sheep that is already listed, so a repeated call refreshes its target
    // without adding a second entry.
    sheep->SetTarget(sheepTarget.get());
}

void SheepManager::SpawnSheep() {
    eng::SceneObject* original = sheepTemplate.get();
    if (original == nullptr || original->get_component_in_children<Sheep>(true) == nullptr) {
        eng::log::error("[SheepManager] '" + name() + "': sheepTemplate is not set or carries no Sheep; nothing spawned.");
        return;
    }
    const glm::vec3 at = sheepSpawnPosition ? sheepSpawnPosition->transform().position() : transform().position();
    // The quaternion takes w first, so (1, 0, 0, 0) is the identity rotation.
    eng::instantiate(*original, at, glm::quat(1, 0, 0, 0));
}

// Feeding the queue.

void SheepManager::OnSheepEnterTrigger(eng::Collider& other) {
    Sheep* sheep = other.get_component<Sheep>();
    if (sheep != nullptr && !Contains(sheepInTriggerList, sheep)) sheepInTriggerList.emplace_back(sheep);
}

void SheepManager::OnSheepExitTrigger(eng::Collider& other) {
    if (SplineQueue* q = queue.get()) q->RemoveUnitIfNotInQueue(&other.scene_object());
    if (Sheep* sheep = other.get_component<Sheep>()) EraseFirst(sheepInTriggerList, sheep);
}

// Reserving the capacity of `sheepList` rather than its size means the next reserve comes only
// after that list has itself outgrown its room.
void SheepManager::on_frame() {
    // The sheep in the trigger are some of the farm's: room for all of them, made while the farm
    // fills, so that the first sheep to walk in later does not grow the list.
    if (const SheepManager* all = Instance(); all != nullptr && sheepInTriggerList.capacity() < all->sheepList.size())
        sheepInTriggerList.reserve(all->sheepList.capacity());
    SplineQueue* q = queue.get();
    // Goes from the back because entries are erased by index: erasing slot 1 of 4 shifts only
    // slots 2 and 3, which were already visited. When several sheep qualify in one frame, the
    // latest arrival is therefore handed over first.
    for (std::size_t i = sheepInTriggerList.size(); i-- > 0;) {
        Sheep* sheep = sheepInTriggerList[i].get();
        if (sheep == nullptr) {
            sheepInTriggerList.erase(sheepInTriggerList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A sheep that is not fleeing yet, or has no queue to go to, stays listed and is tried
        // again next frame.
        if (q == nullptr || !sheep->IsFleeingState()) continue;
        q->AddUnit(&sheep->scene_object());
        sheepInTriggerList.erase(sheepInTriggerList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void SheepManager::OnUnitEnteredQueue(eng::SplineFollower* unit) {
    if (unit != nullptr)
        if (Sheep* sheep = unit->get_component<Sheep>()) sheep->EnterQueue();
    onSheepEnter.invoke();
}

// Every manager hears every machine and group: only the queue that knows the sheep lets it go.
void SheepManager::OnSheepTakenIn(Sheep* sheep) {
    if (sheep == nullptr) return;
    if (SplineQueue* q = queue.get(); q != nullptr && q->Knows(&sheep->scene_object()))
        q->RemoveUnitBindToSpline(&sheep->scene_object());
}

// Queue upgrade.

void SheepManager::OnQueueUpgradeLevel(int /*oldLevel*/, int newLevel) {
    Upgrades::Upgrade* upgrade = queueUpgrade.get();
    // The upgrade's own level takes precedence over the event's argument. The event below is
    // raised at once, while the swap itself follows after the delay, so listeners can still find
    // the old queue in `queue`.
    const int level = upgrade ? upgrade->Level() : newLevel;
    SelectQueueForLevel(level);
    eng::log::info("Queue upgraded. Level " + std::to_string(newLevel));
    OnSheepQueueUpgraded.raise(level);
}

void SheepManager::SelectQueueForLevel(int level) {
    if (allQueues.empty()) return;
    const int last = static_cast<int>(allQueues.size()) - 1;
    // Levels outside the list are clamped: with 3 queues `last` is 2, so level 5 picks index 2 and
    // a negative level picks index 0.
    eng::Ref<SplineQueue> next = allQueues[static_cast<std::size_t>(std::clamp(level, 0, last))];
    SplineQueue* nextQueue = next.get();
    if (nextQueue == nullptr) {
        eng::log::error("[SheepManager] '" + name() + "': the queue of level " + std::to_string(level) + " is missing.");
        return;
    }
    // Both must match. If only `queueObj` differs, the switch still runs and ends in the short
    // branch of SwitchToQueue that corrects it.
    if (nextQueue == queue.get() && &nextQueue->scene_object() == queueObj.get()) return;
    ClearTheWayFor(*nextQueue);
    nextQueue->scene_object().set_active(true);
    // Captures the Ref instead of the raw pointer, so that SwitchToQueue can test for null again
    // after the wait.
    Utils::GenericCoroutines::DoAfterRealTime(0.05f, [this, next] { SwitchToQueue(next); },
                                              eng::Ref<eng::Component>(this));
}

void SheepManager::SwitchToQueue(eng::Ref<SplineQueue> next) {
    SplineQueue* nextQueue = next.get();
    if (nextQueue == nullptr) return;
    // Must precede the transfer, so that the new queue is set up before it receives units.
    nextQueue->Initialize();
    SplineQueue* old = queue.get();
    if (old == nextQueue) {  // a second switch to the queue already current
        queueObj = &nextQueue->scene_object();
        return;
    }
    // Done before the handler is attached to the new queue, so entries it reports during the
    // transfer do not reach OnUnitEnteredQueue.
    if (old != nullptr) old->TransferTo(nextQueue);
    if (SplineQueue* subscribed = subscribedQueue_.get())
        subscribed->OnUnitEntered.remove(this, &SheepManager::OnUnitEnteredQueue);
    nextQueue->OnUnitEntered.add(this, &SheepManager::OnUnitEnteredQueue);
    subscribedQueue_ = next;
    queue = next;
    eng::SceneObject* oldObject = queueObj.get();
    // Switched off only after its units have moved out. The comparison protects an object that
    // carries both queues from being deactivated.
    if (oldObject != nullptr && oldObject != &nextQueue->scene_object()) oldObject->set_active(false);
    queueObj = &nextQueue->scene_object();
}

void SheepManager::ClearTheWayFor(SplineQueue& next) {
    eng::render::ShapeRenderer* ground = next.Bounds();
    // A queue without a ground shape has no area to clear, so no sheep is moved.
    if (ground == nullptr) return;
    const eng::Bounds box = ground->world_bounds();
    std::vector<eng::Collider*> found;
    eng::PhysicsSystem::get().overlap_box(box.center, box.extents, glm::quat(1, 0, 0, 0), sheepLayer, true, found);
    eng::log::info("Got " + std::to_string(found.size()) + " colliders on detection");
    std::vector<Sheep*> moved;
    for (eng::Collider* collider : found) {
        Sheep* sheep = collider->scene_object().get_component_in_children<Sheep>();
        // Sheep in the queue state keep their place.
        if (sheep == nullptr || sheep->IsQueueState()) continue;
        if (std::find(moved.begin(), moved.end(), sheep) != moved.end()) continue;  // one sheep, several colliders
        moved.push_back(sheep);
        // The position is set between entering and leaving the agent-free state, so that the path
        // agent does not steer the sheep during the jump.
        sheep->EnterNavMeshFreeState();
        sheep->transform().set_position(RandomPointOfTheFieldCentre());
        sheep->ExitNavMeshFreeState();
    }
}

glm::vec3 SheepManager::RandomPointOfTheFieldCentre() const {
    const glm::vec3 centre = fieldCenterPosition ? fieldCenterPosition->transform().position() : transform().position();
    const glm::vec2 p = eng::random::inside_unit_circle();
    // The random point is scaled onto the ground plane and keeps the centre's height: with radius
    // 3, (0.5, -0.2) becomes an offset of (1.5, 0, -0.6).
    return centre + glm::vec3(p.x, 0.0f, p.y) * fieldCenterRadius;
}

void SheepManager::MoveSheepToTheCenterOfTheField(Sheep* sheep) {
    SheepManager* manager = Instance();
    if (manager == nullptr) {
        eng::log::info("There is not a Sheep Manager in the scene.");
        return;
    }
    if (sheep == nullptr) return;
    const glm::vec3 goal = manager->RandomPointOfTheFieldCentre();
    const glm::vec3 delta = goal - sheep->transform().position();
    const float distance = glm::length(delta);
    sheep->EnterNavMeshFreeState();
    // A sheep practically at its goal has no direction to look in, so the turn is skipped.
    // Otherwise it takes half a second, however long the walk is.
    if (distance > 1e-5f) eng::tween::rotate(sheep->transform(), eng::mathf::look_rotation(delta), 0.5f);
    // Distance over speed: 12 units at 3 per second take 4 seconds. A speed of zero or less gives
    // a duration of 0 instead of a division by zero.
    const float duration = manager->sheepGetAwaySpeed > 0 ? distance / manager->sheepGetAwaySpeed : 0.0f;
    eng::tween::move(sheep->transform(), goal, duration)
        .set_ease(eng::tween::EaseKind::linear)
        .on_complete([s = eng::Ref<Sheep>(sheep)] {
            // The sheep may be gone when the walk ends, so it is fetched again from the Ref. Until
            // this callback runs it stays in the agent-free state.
            if (Sheep* back = s.get()) back->ExitNavMeshFreeState();
        });
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::SheepManager;
// Binds the authored members to string keys; the run-time lists and subscription references are
// left out because the code fills them itself.
WK_COMPONENT(SheepManager, "Tarnwick.Woldkeep.SheepManager") {
    f.field("sheepTarget", &SheepManager::sheepTarget);
    f.field("sheepSpawnPosition", &SheepManager::sheepSpawnPosition);
    f.field("fieldCenterPosition", &SheepManager::fieldCenterPosition);
    f.field("fieldCenterRadius", &SheepManager::fieldCenterRadius);
    f.field("sheepGetAwaySpeed", &SheepManager::sheepGetAwaySpeed);
    f.field("sheepTemplate", &SheepManager::sheepTemplate);
    f.field("sheepQueueTrigger", &SheepManager::sheepQueueTrigger);
    f.field("sheepLayer", &SheepManager::sheepLayer);
    f.field("queueUpgrade", &SheepManager::queueUpgrade);
    f.field("queueObj", &SheepManager::queueObj);
    f.field("queue", &SheepManager::queue);
    f.field("allQueues", &SheepManager::allQueues);
    f.field("onSheepEnter", &SheepManager::onSheepEnter);
}
WK_EXPOSE(SheepManager, SpawnSheep);
