/*
 * Combines several movement sources into one steering vector. Enabled components enter themselves
 * in a shared static list and store the latest direction from the events of their InputMovement.
 * Direction() then tries the sources by priority and moves on to the next while the result is
 * practically zero.
 */
#include "input/steering_input.h"

#include <vector>

#include <glm/geometric.hpp>

#include "engine/data/fields.h"
#include "engine/platform/static_registry.h"
#include "input/default_input_manager.h"
#include "input/input_movement.h"
#include "input/joystick_input_manager_new_input_system.h"

namespace Tarnwick::Inputs {

glm::vec2 SteeringInput::Value() const {
    const InputMovement* m = movement.get();
    return m != nullptr && m->is_active_and_enabled() ? direction_ : glm::vec2(0.0f);
}

glm::vec2 SteeringInput::Direction() {
    if (const JoystickMovementInputStrategy* joystick = JoystickInputManagerNewInputSystem::Joystick()) {
        const glm::vec2 v = joystick->NormalizedDeltaVector2();
        if (glm::dot(v, v) > 1e-10f) return v;
    }
    glm::vec2 sum(0.0f);
    for (const eng::Ref<SteeringInput>& ref : Live())
        if (const SteeringInput* input = ref.get()) sum += input->Value();
    // The game's action map: the virtual stick of an on-screen joystick (and the keys again).
    if (glm::dot(sum, sum) <= 1e-10f)
        sum = ForgewellFramework::Inputs::DefaultInputManager::GetVector2Inputs();
    const float length = glm::length(sum);
    // Directions (1, 0) and (0, 1) sum to (1, 1), length 1.414, and come out as about (0.707,
    // 0.707); (0.3, 0.4) has length 0.5 and stays as it is, so a partial deflection keeps its
    // strength.
    return length > 1.0f ? sum / length : sum;
}

std::vector<eng::Ref<SteeringInput>>& SteeringInput::Live() {
    static std::vector<eng::Ref<SteeringInput>> live;
    // The comma expression registers the clearing of the list once, on the first call.
    static const bool resetRegistered = (eng::static_registry::add([] { live.clear(); }), true);
    (void)resetRegistered;
    return live;
}

void SteeringInput::on_enable() {
    Live().emplace_back(this);
    if (!movement) movement = scene_object().get_component<InputMovement>();
    InputMovement* m = movement.get();
    // Without an InputMovement the component stays listed but adds zero, as Value() checks for it.
    if (m == nullptr || subscribed_) return;
    m->OnInputMoved.add(this, &SteeringInput::Moved);
    m->OnInputEnded.add(this, &SteeringInput::Ended);
    subscribed_ = true;
}

void SteeringInput::on_disable() {
    std::erase_if(Live(), [this](const eng::Ref<SteeringInput>& r) { return !r || r.get() == this; });
    // Zeroed so that a direction held at this moment does not come back on the next enable.
    direction_ = glm::vec2(0.0f);
    if (!subscribed_) return;
    subscribed_ = false;
    if (InputMovement* m = movement.get()) {
        m->OnInputMoved.remove(this, &SteeringInput::Moved);
        m->OnInputEnded.remove(this, &SteeringInput::Ended);
    }
}

}  // namespace Tarnwick::Inputs

WK_COMPONENT(Tarnwick::Inputs::SteeringInput, "Tarnwick.Inputs.SteeringInput") {
    f.field("movement", &Tarnwick::Inputs::SteeringInput::movement);
}
