#pragma once
/// State machines made of data assets: each state is an asset, a machine lists its states and
/// remembers the current one, and an anchor in the scene lists the machines so that a state can be
/// activated by its type from anywhere. Entering and leaving raise code events, authored events
/// and the hooks `OnEnter` / `OnExit` of subclasses.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"

namespace Tarnwick::Utils::States {

class StateMachine;

class IState {
  public:
    virtual ~IState() = default;
    virtual bool IsActive() const = 0;
    virtual void Active() = 0;
};

class State : public eng::DataAsset, public IState {
  public:
    eng::Ref<StateMachine> machine;
    inline static eng::StaticEvent<State*> OnEnterAnyEvent;
    inline static eng::StaticEvent<State*> OnExitAnyEvent;
    eng::Event<> OnEnterEvent;
    eng::Event<> OnExitEvent;
    eng::BoundEvent<> OnEnterEditorEvent;
    eng::BoundEvent<> OnExitEditorEvent;

    /// Whether it is its machine's current state (false without a machine).
    bool IsActive() const override;
    /// Makes it its machine's current state.
    void Active() override;
    virtual void OnEnter() {}
    virtual void OnExit() {}

    StateMachine* Machine() const { return machine.get(); }
    void Initialize(StateMachine& m) { machine = &m; }
    void Enter();
    void Exit();
};

class StateMachine : public eng::DataAsset {
  public:
    using LevelStateEvent = eng::Event<State*, State*>;
    using LevelEvent = eng::Event<>;

    eng::Ref<State> current;
    std::vector<eng::Ref<State>> states;
    inline static eng::StaticEvent<State*, State*> OnAnyStateChanged;
    LevelStateEvent OnStateChanged;

    /// Each listed state learns its machine.
    void on_loaded() override;

    /// The current state; the first listed one when none was set yet.
    State* Current();
    /// Raises the change events (this machine's first) and stores `value`; nothing is left or entered.
    void SetCurrent(State* value);
    /// Raises the change events (the static one first), leaves the current state and enters `state`.
    void Active(State* state);
    bool IsActive(const State* state) { return Current() == state; }
    const std::vector<eng::Ref<State>>& States() const { return states; }

    template <class T>
    T* GetState() const {
        for (const auto& s : states)
            if (T* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetState(T*& state) const {
        state = GetState<T>();
        return state != nullptr;
    }
    template <class T>
    bool Active() {
        T* state = nullptr;
        if (!TryGetState(state)) return false;
        Active(state);
        return true;
    }
};

class StateMachineAnchor : public eng::Component {
  public:
    std::vector<eng::Ref<StateMachine>> machines;
    inline static eng::Ref<StateMachineAnchor> instance;

    /// The cached anchor, or the first live one in the loaded scenes.
    static StateMachineAnchor* Instance();
    static const std::vector<eng::Ref<StateMachine>>* Machines();
    /// Activates a T state in the first machine that has one.
    template <class T>
    static bool Active() {
        StateMachineAnchor* a = Instance();
        if (a == nullptr) return false;
        for (const auto& m : a->machines)
            if (StateMachine* sm = m.get(); sm != nullptr && sm->Active<T>()) return true;
        return false;
    }

    void on_create() override { Initialize(); }

  protected:
    /// False (and the scene object destroyed) when another anchor already exists.
    virtual bool Initialize();
};

}  // namespace Tarnwick::Utils::States
