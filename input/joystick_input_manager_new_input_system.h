#pragma once
/// The scene's touch-drag joystick: owns a run-time copy of the authored strategy (so run-time
/// state never touches the authored asset) and binds it while enabled. Everyone reads
/// `JoystickInputManagerNewInputSystem::Joystick()->NormalizedDeltaVector2()`.
#include "engine/core/object.h"
#include "foundation/singleton.h"
#include "input/i_input.h"
#include "input/joystick_movement_input_strategy.h"

namespace Tarnwick::Inputs {

class JoystickInputManagerNewInputSystem : public Inputs::Utils::Singleton<JoystickInputManagerNewInputSystem>,
                                           public IInput {
public:
    /// The authored strategy.
    eng::Ref<JoystickMovementInputStrategy> joystickMovementInputStrategy;
    /// Its run-time copy, made on creation.
    eng::Ref<JoystickMovementInputStrategy> joystickObject;

    /// The live strategy of the singleton; null when no joystick is loaded.
    static JoystickMovementInputStrategy* Joystick();

    void SubscribeToBindings() override;
    void UnsubscribeToBindings() override;
    /// Initialises the copy (with this manager as owner), enables it and binds it. A duplicate
    /// manager (destroyed at the end of its first frame) never binds, so its end cannot switch off
    /// the actions the live joystick shares.
    void Enable() override;
    /// Disables the copy and unbinds it (only when `Enable` bound it).
    void Disable() override;

    void on_enable() override { Enable(); }
    void on_disable() override { Disable(); }

protected:
    /// Singleton registration, then the run-time copy of the strategy.
    void InitializeSingleton() override;

private:
    bool bound_ = false;
};

}  // namespace Tarnwick::Inputs
