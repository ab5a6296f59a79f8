#pragma once
/// An input strategy: a data asset that binds to input actions and forwards them to its owner.
/// Every operation does nothing in the base.
#include "engine/core/data_asset.h"

namespace Tarnwick::Inputs {

class IInput;

class InputStrategy : public eng::DataAsset {
public:
    /// Binds the strategy's handlers to its actions.
    virtual void SubscribeToBindings() {}
    /// Removes the handlers added by `SubscribeToBindings`.
    virtual void UnsubscribeToBindings() {}
    /// Looks up the actions and remembers the owner.
    virtual void Initialize(IInput* /*inputType*/) {}
    /// Enables the actions.
    virtual void EnableInput() {}
    /// Disables the actions.
    virtual void DisableInput() {}
};

}  // namespace Tarnwick::Inputs
