#pragma once
/// A sheep: walks the field on its path agent, wanders at random, flees from herding characters
/// that enter its awareness volume (bent towards `target`), stands still while a spline queue
/// carries it, and lets go of its agent while tweens or placements move it.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/sheep_tag.h"

namespace eng {
class Collider;
}
namespace eng::nav {
class PathAgent;
}
namespace Tarnwick::ForgewellFramework {
class TriggerEventSender;
}

namespace Tarnwick::Woldkeep {

class Woldkeep;

class Sheep : public eng::Component {
public:
    /// A behaviour state. The base does nothing; it is also the placeholder before wandering starts.
    class State {
    public:
        explicit State(Sheep* owner) : sheep(owner) {}
        virtual ~State() = default;
        virtual void Entry() {}
        virtual void Exit() {}
        virtual void PhysicsTick() {}
        virtual void OnWoldkeepEntersTrigger(Woldkeep* /*woldkeep*/) {}
        virtual void OnWoldkeepExitsTrigger(Woldkeep* /*woldkeep*/) {}

    protected:
        Sheep* sheep;
    };
    class WanderingState;
    class FleeingState;
    class QueueState;
    class NavMeshFreeState;

    // Authored.
    /// At or below this distance from the herding character a fleeing sheep runs at full speed.
    float distanceForFullSpeed = 1.5f;
    /// y: at or beyond it a fleeing sheep runs at the least speed; x..y: range of one flee step.
    glm::vec2 minMaxDistanceToFlee{1.0f, 6.0f};
    ::Tarnwick::Woldkeep::SheepTag sheepTag = ::Tarnwick::Woldkeep::SheepTag::White;
    /// Weight (0..1) of the direction towards `target`; the way away from the character gets the rest.
    float weightForDirection = 0.5f;
    /// Least game time in seconds between two flee destinations.
    float calculationCooldown = 0.25f;
    float wanderingMoveSpeed = 1.0f;
    float wanderingAcceleration = 2.0f;
    /// Range of the distance of a new wandering destination.
    glm::vec2 minMaxWanderingRange{2.0f, 6.0f};
    /// Range of the pause between wandering destinations, seconds.
    glm::vec2 minMaxWanderingTime{2.0f, 5.0f};
    eng::Ref<eng::nav::PathAgent> agent;
    /// The awareness volume.
    eng::Ref<ForgewellFramework::TriggerEventSender> woldkeepTrigger;

    // Run-time.
    /// The point fleeing is bent towards; given by the sheep manager.
    eng::Ref<eng::SceneObject> target;
    /// The agent's authored speed: the full flee speed.
    float baseSpeed = 0;
    /// The latest herding character to enter the awareness volume, until any one leaves.
    eng::Ref<Woldkeep> woldkeep;
    eng::Ref<eng::SceneObject> woldkeepTransform;
    State* currentState = nullptr;
    std::unique_ptr<WanderingState> wanderingState;
    std::unique_ptr<FleeingState> fleeingState;
    std::unique_ptr<QueueState> onQueueState;
    std::unique_ptr<NavMeshFreeState> navMeshFreeState;

    Sheep();
    ~Sheep() override;

    ::Tarnwick::Woldkeep::SheepTag SheepTag() const { return sheepTag; }

    /// Exit of the current state, then Entry of `state`; nothing when it is already current.
    void ChangeState(State* state);
    void EnterQueue();
    void EnterNavMeshFreeState();
    void ExitNavMeshFreeState();
    bool IsFleeingState() const;
    bool IsQueueState() const;
    void SetTarget(eng::SceneObject* transform) { target = transform; }
    /// Sends the agent to the object's current position.
    void SetDestination(eng::SceneObject* transform);

    void on_create() override;
    void on_start() override;
    void on_physics_step() override;
    void on_destroy() override;

private:
    void OnWoldkeepEntersTrigger(eng::Collider& other);
    void OnWoldkeepExitsTrigger(eng::Collider& other);
    void StartWandering();

    std::unique_ptr<State> placeholderState_;
    eng::Ref<ForgewellFramework::TriggerEventSender> subscribedTrigger_;
};

}  // namespace Tarnwick::Woldkeep
