/*
 * Runs state machines held as data assets: a machine tracks one current state, and Active moves it
 * to another while telling listeners, the old state and the new one in a fixed order. A state
 * refers back to its machine, so a change can be asked of either. The anchor is a scene component
 * that makes a list of machines reachable through a static instance.
 */
#include "foundation/state_machine.h"

#include "engine/core/world.h"
#include "engine/data/bound_event_codec.h"
#include "engine/data/fields.h"
#include "engine/platform/static_registry.h"

namespace Tarnwick::Utils::States {

// A state with no live machine counts as inactive, and calling Active on it does nothing.
bool State::IsActive() const {
    StateMachine* m = machine.get();
    return m != nullptr && m->IsActive(this);
}

void State::Active() {
    if (StateMachine* m = machine.get()) m->Active(this);
}

// The event that carries the state comes first, then the plain one, then the authored calls, and
// the OnEnter hook last; Exit keeps the same order.
void State::Enter() {
    OnEnterAnyEvent.raise(this);
    OnEnterEvent.raise();
    OnEnterEditorEvent.invoke();
    OnEnter();
}

void State::Exit() {
    OnExitAnyEvent.raise(this);
    OnExitEvent.raise();
    OnExitEditorEvent.invoke();
    OnExit();
}

void StateMachine::on_loaded() {
    for (const auto& s : states)
        if (State* st = s.get()) st->Initialize(*this);
}

// Falls back to the first state on demand, without running its Enter. This also applies after the
// current state was set to null.
State* StateMachine::Current() {
    if (!current && !states.empty()) current = states.front();
    return current.get();
}

// Moves only the reference: neither Exit nor Enter runs. Listeners are called before the
// assignment, so Current() still gives them the old state.
void StateMachine::SetCurrent(State* value) {
    State* old = Current();
    OnStateChanged.raise(old, value);
    OnAnyStateChanged.raise(old, value);
    current = value;
}

void StateMachine::Active(State* state) {
    State* old = Current();
    OnAnyStateChanged.raise(old, state);
    OnStateChanged.raise(old, state);
    // Exit runs while the old state is still current, and Enter once the new one is. Activating
    // the state that is already current runs both again.
    if (old != nullptr) old->Exit();
    current = state;
    if (state != nullptr) state->Enter();
}

namespace {
const bool resetRegistered [[maybe_unused]] =
    (eng::static_registry::add([] { StateMachineAnchor::instance.reset(); }), true);
}

StateMachineAnchor* StateMachineAnchor::Instance() {
    if (StateMachineAnchor* a = instance.get()) return a;
    eng::World* world = eng::World::current_or_null();
    // A search that finds nothing is not remembered, so the next call searches again.
    instance = world ? world->find_first<StateMachineAnchor>() : nullptr;
    return instance.get();
}

const std::vector<eng::Ref<StateMachine>>* StateMachineAnchor::Machines() {
    StateMachineAnchor* a = Instance();
    return a ? &a->machines : nullptr;
}

bool StateMachineAnchor::Initialize() {
    StateMachineAnchor* found = Instance();
    if (found != nullptr && found != this) {
        eng::World::current().destroy(scene_object());
        return false;
    }
    // Needed when the lookup found no anchor at all, since the static reference is then still
    // empty.
    instance = this;
    eng::World::current().keep_across_loads(scene_object());
    return true;
}

}  // namespace Tarnwick::Utils::States

WK_ASSET(Tarnwick::Utils::States::State, "Tarnwick.Utils.States.State") {
    using Tarnwick::Utils::States::State;
    f.field("OnEnterEditorEvent", &State::OnEnterEditorEvent);
    f.field("OnExitEditorEvent", &State::OnExitEditorEvent);
}
WK_ASSET(Tarnwick::Utils::States::StateMachine, "Tarnwick.Utils.States.StateMachine") {
    using Tarnwick::Utils::States::StateMachine;
    f.field("current", &StateMachine::current);
    f.field("states", &StateMachine::states);
}
WK_COMPONENT(Tarnwick::Utils::States::StateMachineAnchor, "Tarnwick.Utils.States.StateMachineAnchor") {
    f.field("machines", &Tarnwick::Utils::States::StateMachineAnchor::machines);
}
