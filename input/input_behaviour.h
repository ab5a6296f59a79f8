#pragma once
/// A component that owns an input strategy: enabling it initialises, enables and binds the
/// strategy; disabling it disables and unbinds it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "input/i_input.h"

namespace Tarnwick::Inputs {

class InputStrategy;

class InputBehaviour : public eng::Component, public IInput {
public:
    /// The authored strategy (shared: its state is the asset's).
    eng::Ref<InputStrategy> inputStrategy;

    void SubscribeToBindings() override;
    void UnsubscribeToBindings() override;
    /// The strategy's `EnableInput()`.
    void Enable() override;
    /// The strategy's `DisableInput()`.
    void Disable() override;
    /// `Initialize()`, then the strategy's `SubscribeToBindings()`.
    void on_enable() override;
    /// The strategy's `DisableInput()`, then its `UnsubscribeToBindings()`.
    void on_disable() override;
    /// The strategy's `Initialize(this)`, then `EnableInput()`.
    virtual void Initialize();
};

}  // namespace Tarnwick::Inputs
