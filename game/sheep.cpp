/*
 * Moves a sheep by passing its physics steps and trigger events to one current State object.
 * on_create builds the states once and the sheep owns them; currentState only points at one of
 * them, and ChangeState swaps it, pairing Exit with Entry. A placeholder state is current until
 * StartWandering runs shortly after on_start. From then on, the queue and tween code moves the
 * sheep between states through EnterQueue, EnterNavMeshFreeState and ExitNavMeshFreeState.
 */
#include "game/sheep.h"

#include <string>

#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "foundation/generic_coroutines.h"
#include "game/sheep_manager.h"
#include "game/sheep_states.h"
#include "game/wool_color_manager.h"
#include "game/woldkeep.h"
#include "resources/trigger_event_sender.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::TriggerEventSender;

Sheep::Sheep() = default;
Sheep::~Sheep() = default;

void Sheep::on_create() {
    eng::nav::PathAgent* a = agent.get();
    if (a == nullptr)
        eng::log::error("[Sheep] '" + name() + "': no path agent is set; the sheep cannot walk.");
    // Written as a negation so that NaN is reported as well as zero and negative speeds.
    if (!(wanderingMoveSpeed > 0))
        eng::log::error("[Sheep] '" + name() + "': wanderingMoveSpeed must be positive (got " +
                        std::to_string(wanderingMoveSpeed) + "); trips are timed as instant.");
    // Read before any state has been entered, so it holds the authored speed and not one set while
    // walking.
    baseSpeed = a ? a->speed() : 0.0f;
    if (TriggerEventSender* trigger = woldkeepTrigger.get()) {
        trigger->OnEnter.add(this, &Sheep::OnWoldkeepEntersTrigger);
        trigger->OnExit.add(this, &Sheep::OnWoldkeepExitsTrigger);
        // Kept apart from the authored field so that on_destroy unsubscribes from the very trigger
        // subscribed here.
        subscribedTrigger_ = trigger;
    }
    wanderingState = std::make_unique<WanderingState>(this);
    fleeingState = std::make_unique<FleeingState>(this);
    onQueueState = std::make_unique<QueueState>(this);
    navMeshFreeState = std::make_unique<NavMeshFreeState>(this);
    // Physics steps and trigger events can come before wandering starts; the base State takes them
    // and does nothing.
    placeholderState_ = std::make_unique<State>(this);
    currentState = placeholderState_.get();
}

void Sheep::on_start() {
    if (SheepManager* manager = SheepManager::Instance()) manager->AddSheep(this);
    Utils::GenericCoroutines::DoAfterTime(0.1f, [this] { StartWandering(); }, eng::Ref<eng::Component>(this));
    WoolColorManager::RegisterColorOfSheep(sheepTag);
}

// Sets the state directly, so Entry runs even if wandering is already current, a case ChangeState
// would skip.
void Sheep::StartWandering() {
    // Whatever state was set meanwhile is replaced without its exit.
    currentState = wanderingState.get();
    currentState->Entry();
}

void Sheep::on_physics_step() {
    if (currentState != nullptr) currentState->PhysicsTick();
}

void Sheep::on_destroy() {
    if (TriggerEventSender* trigger = subscribedTrigger_.get()) {
        trigger->OnEnter.remove(this, &Sheep::OnWoldkeepEntersTrigger);
        trigger->OnExit.remove(this, &Sheep::OnWoldkeepExitsTrigger);
    }
    subscribedTrigger_.reset();
}

// Exit runs while currentState is still the old state, and Entry when it is already the new one,
// so IsFleeingState and IsQueueState answer accordingly inside them. A null state is ignored,
// which covers EnterQueue and the like being called before on_create has built the states.
void Sheep::ChangeState(State* state) {
    if (state == currentState || state == nullptr) return;
    if (currentState != nullptr) currentState->Exit();
    currentState = state;
    currentState->Entry();
}

void Sheep::EnterQueue() { ChangeState(onQueueState.get()); }
void Sheep::EnterNavMeshFreeState() { ChangeState(navMeshFreeState.get()); }
// Goes to wandering whatever state is current; the state from before the tween is not remembered.
void Sheep::ExitNavMeshFreeState() { ChangeState(wanderingState.get()); }
// Without the null check this would be true before on_create, when both pointers are null.
bool Sheep::IsFleeingState() const { return currentState != nullptr && currentState == fleeingState.get(); }
bool Sheep::IsQueueState() const { return currentState != nullptr && currentState == onQueueState.get(); }

void Sheep::SetDestination(eng::SceneObject* transform) {
    eng::nav::PathAgent* a = agent.get();
    if (a != nullptr && transform != nullptr) a->set_destination(transform->transform().position());
}

// The references are stored before the state is told, so its handler can already read them.
// Colliders without a Woldkeep component are ignored.
void Sheep::OnWoldkeepEntersTrigger(eng::Collider& other) {
    Woldkeep* w = other.get_component<Woldkeep>();
    if (w == nullptr) return;
    woldkeep = w;
    woldkeepTransform = &w->scene_object();
    if (currentState != nullptr) currentState->OnWoldkeepEntersTrigger(w);
}

void Sheep::OnWoldkeepExitsTrigger(eng::Collider& other) {
    Woldkeep* w = other.get_component<Woldkeep>();
    if (w == nullptr) return;
    // The reverse of entering: the state is told first, while woldkeep and woldkeepTransform can
    // still be read.
    if (currentState != nullptr) currentState->OnWoldkeepExitsTrigger(w);
    woldkeep.reset();
    woldkeepTransform.reset();
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::Sheep;
WK_ENUM_NAMES(Tarnwick::Woldkeep::SheepTag, "White", "Black", "Purple");
WK_ENUM_NAMES(Tarnwick::Woldkeep::SheepState, "Roaming", "Fleeing", "OnQueue", "OnShearingMachine");
WK_COMPONENT(Sheep, "Tarnwick.Woldkeep.Sheep") {
    f.field("distanceForFullSpeed", &Sheep::distanceForFullSpeed);
    f.field("minMaxDistanceToFlee", &Sheep::minMaxDistanceToFlee);
    f.field("sheepTag", &Sheep::sheepTag);
    f.field("weightForDirection", &Sheep::weightForDirection);
    f.field("calculationCooldown", &Sheep::calculationCooldown);
    f.field("wanderingMoveSpeed", &Sheep::wanderingMoveSpeed);
    f.field("wanderingAcceleration", &Sheep::wanderingAcceleration);
    f.field("minMaxWanderingRange", &Sheep::minMaxWanderingRange);
    f.field("minMaxWanderingTime", &Sheep::minMaxWanderingTime);
    f.field("agent", &Sheep::agent);
    f.field("woldkeepTrigger", &Sheep::woldkeepTrigger);
}
WK_EXPOSE(Sheep, EnterQueue);
WK_EXPOSE(Sheep, EnterNavMeshFreeState);
WK_EXPOSE(Sheep, ExitNavMeshFreeState);
