/*
 * Turns the action map into a polled movement vector and two static button events. Enabling
 * creates the actions once, switches them on and hooks the button; callers then read the movement
 * through the singleton.
 */
#include "input/default_input_manager.h"

#include "engine/data/fields.h"
#include "engine/input/input_action.h"

namespace Tarnwick::ForgewellFramework::Inputs {

glm::vec2 DefaultInputManager::GetVector2Inputs() {
    DefaultInputManager* manager = Instance();
    return manager != nullptr && manager->movement != nullptr ? manager->movement->read_value_vec2()
                                                              : glm::vec2(0.0f);
}

void DefaultInputManager::on_enable() {
    // An object about to be destroyed must not create or enable actions.
    if (scene_object().is_pending_destroy()) return;
    if (!inputActions) inputActions = std::make_unique<PlataformInputActions>();
    movement = &inputActions->Movement();
    buttonPress = &inputActions->MainButtonPress();
    movement->enable();
    buttonPress->enable();
    // The button keeps its handlers across a disable (only the movement is switched off), so they
    // are added once.
    if (handlersAdded_) return;
    handlersAdded_ = true;
    // The handlers capture nothing and raise static events, so listeners need no manager instance.
    buttonPress->add_callback(eng::input::ActionPhase::started, [](const auto&) { OnPointerDown.raise(); });
    buttonPress->add_callback(eng::input::ActionPhase::canceled, [](const auto&) { onPointerUp.raise(); });
}

// The pointer stays null if on_enable returned early, hence the test.
void DefaultInputManager::on_disable() {
    if (movement != nullptr) movement->disable();
}

}  // namespace Tarnwick::ForgewellFramework::Inputs

WK_COMPONENT(Tarnwick::ForgewellFramework::Inputs::DefaultInputManager,
             "Tarnwick.ForgewellFramework.Inputs.DefaultInputManager") {
    f.field("dontDestroyOnLoad",
            &Tarnwick::ForgewellFramework::Inputs::DefaultInputManager::dontDestroyOnLoad);
}
