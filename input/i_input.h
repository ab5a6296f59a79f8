#pragma once
/// Something that owns an input strategy and switches it on and off.
namespace Tarnwick::Inputs {

class IInput {
public:
    virtual ~IInput() = default;
    /// Binds the strategy's handlers to its actions.
    virtual void SubscribeToBindings() = 0;
    /// Removes those handlers again.
    virtual void UnsubscribeToBindings() = 0;
    /// Enables the strategy's actions.
    virtual void Enable() = 0;
    /// Disables them.
    virtual void Disable() = 0;
};

}  // namespace Tarnwick::Inputs
