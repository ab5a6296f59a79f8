/*
 * Runs a private clone of the authored joystick strategy for the scene. The clone is made during
 * singleton setup, then Enable and Disable bind and release it as a pair guarded by bound_. Static
 * callers reach the clone through Joystick().
 */
#include "input/joystick_input_manager_new_input_system.h"

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"

namespace Tarnwick::Inputs {

JoystickMovementInputStrategy* JoystickInputManagerNewInputSystem::Joystick() {
    JoystickInputManagerNewInputSystem* manager = Instance();
    return manager ? manager->joystickObject.get() : nullptr;
}

void JoystickInputManagerNewInputSystem::InitializeSingleton() {
    Singleton::InitializeSingleton();
    const JoystickMovementInputStrategy* authored = joystickMovementInputStrategy.get();
    eng::AssetDatabase* db = eng::AssetDatabase::current_or_null();
    // Without an authored strategy or a current database no clone is made, and the binding calls
    // then do nothing.
    if (authored != nullptr && db != nullptr) joystickObject = &db->clone_as(*authored);
}

void JoystickInputManagerNewInputSystem::SubscribeToBindings() {
    if (JoystickMovementInputStrategy* joystick = joystickObject.get()) joystick->SubscribeToBindings();
}

void JoystickInputManagerNewInputSystem::UnsubscribeToBindings() {
    if (JoystickMovementInputStrategy* joystick = joystickObject.get()) joystick->UnsubscribeToBindings();
}

void JoystickInputManagerNewInputSystem::Enable() {
    JoystickMovementInputStrategy* joystick = joystickObject.get();
    // A second Enable without a Disable between would add the handlers twice, so it returns here.
    if (joystick == nullptr || bound_ || scene_object().is_pending_destroy()) return;
    bound_ = true;
    // The manager is no InputMovement: only the strategy's own events fire.
    joystick->Initialize(this);
    // Initialize has to run before SubscribeToBindings, as it looks up the actions the handlers
    // attach to.
    joystick->EnableInput();
    SubscribeToBindings();
}

void JoystickInputManagerNewInputSystem::Disable() {
    // A manager that never bound must not disable actions shared with others.
    if (!bound_) return;
    bound_ = false;
    if (JoystickMovementInputStrategy* joystick = joystickObject.get()) joystick->DisableInput();
    UnsubscribeToBindings();
}

}  // namespace Tarnwick::Inputs

WK_COMPONENT(Tarnwick::Inputs::JoystickInputManagerNewInputSystem, "Tarnwick.Inputs.JoystickInputManagerNewInputSystem") {
    f.field("dontDestroyOnLoad", &Tarnwick::Inputs::JoystickInputManagerNewInputSystem::dontDestroyOnLoad);
    f.field("joystickMovementInputStrategy",
            &Tarnwick::Inputs::JoystickInputManagerNewInputSystem::joystickMovementInputStrategy);
}
