#pragma once
/// An input action: a named value fed by bindings, with the phases started, performed and canceled
/// raised to callbacks by `InputSystem::update()`.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/action_binding.h"

namespace eng::input {

class InputAction;
class InputActionMap;

/// How an action reports its value.
enum class ActionType : std::uint8_t {
    value,         ///< "Value": started when actuated, performed on every change, canceled at rest
    button,        ///< "Button": started and performed once per press, canceled at release
    pass_through,  ///< "PassThrough": performed on every change, including back to zero
};

/// "Value", "Button" or "PassThrough", as in action documents.
std::string_view action_type_name(ActionType type);

/// Where an action is; also the phase a callback is raised for (started, performed, canceled).
enum class ActionPhase : std::uint8_t { disabled, waiting, started, performed, canceled };

/// "disabled", "waiting", "started", "performed" or "canceled".
std::string_view action_phase_name(ActionPhase phase);

/// An action record of an action document.
struct InputActionSettings {
    /// Unique in its map.
    std::string name;
    /// "type" in the document; "Value" when absent.
    ActionType type = ActionType::value;
    /// The document's identifier string (may be empty).
    std::string id;
    /// "expectedControlType": informative only.
    std::string expected_control_type;
    /// Must be empty (not applied by this system).
    std::string processors;
    /// Must be empty (not applied by this system).
    std::string interactions;
    /// Whether a control already actuated when the action is enabled counts as a press (button
    /// actions; value actions always check).
    bool initial_state_check = false;
};

/// What a callback receives: the phase and the action's value at the moment of the phase.
class CallbackContext {
  public:
    /// Built by the action that raises the phase.
    CallbackContext(ActionPhase phase, InputAction& action, glm::vec2 value, bool vector_value)
        : phase_(phase), action_(action), value_(value), vector_value_(vector_value) {}

    /// Started, performed or canceled.
    ActionPhase phase() const { return phase_; }
    /// The action that raised the phase.
    InputAction& action() const { return action_; }
    /// The value as one number: the value of a single-value action, the length of a two-axis one.
    float read_value_float() const;
    /// Whether the value is non-zero.
    bool read_value_bool() const { return value_ != glm::vec2(0.0f); }
    /// The value as a two-axis vector ((value, 0) for a single-value action).
    glm::vec2 read_value_vec2() const { return value_; }

  private:
    ActionPhase phase_;
    InputAction& action_;
    glm::vec2 value_;
    bool vector_value_;
};

/// A phase callback.
using ActionCallback = std::function<void(const CallbackContext&)>;
/// Identifies one added callback; unique in the process, never 0.
using CallbackToken = std::uint64_t;

/// An action of an action map. It lives as long as its asset; address stable.
///
/// Phase rules, applied once per `InputSystem::update()` to the value of the most actuated binding:
/// - the value leaves zero: started, then performed (the action is in progress);
/// - in progress and the value changes: performed again, for actions that produce values (type
///   value, or bound to a two-axis control or composite) — a per-frame control such as a touch
///   delta performs on every frame it is non-zero, changed or not;
/// - in progress and the value returns to zero: canceled.
/// Pass-through actions are performed on every change and never started or canceled.
class InputAction {
  public:
    /// Built by its map from the document.
    InputAction(InputActionMap& map, InputActionSettings settings, std::vector<ActionBinding> bindings);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    /// The action's name, unique in its map.
    const std::string& name() const { return settings_.name; }
    /// How the action reports its value.
    ActionType type() const { return settings_.type; }
    /// The document's identifier string (may be empty).
    const std::string& id() const { return settings_.id; }
    /// The kind of control the document expects ("Button", "Vector2", …); informative only.
    const std::string& expected_control_type() const { return settings_.expected_control_type; }
    /// Always empty: documents with processors are refused.
    const std::string& processors() const { return settings_.processors; }
    /// Always empty: documents with interactions are refused.
    const std::string& interactions() const { return settings_.interactions; }
    /// See `InputActionSettings::initial_state_check`.
    bool initial_state_check() const { return settings_.initial_state_check; }
    /// The map the action belongs to.
    InputActionMap& map() const { return map_; }
    /// The resolved bindings, in document order.
    std::span<const ActionBinding> bindings() const { return bindings_; }

    /// Starts evaluating the action at the next update. Does nothing once the asset is disposed.
    void enable();
    /// Stops evaluating it; an action in progress raises canceled (with a zero value) at once.
    void disable();
    /// Whether the action is enabled.
    bool enabled() const { return enabled_; }
    /// Disabled; waiting; started while its started callbacks run; performed while in progress.
    ActionPhase phase() const { return phase_; }
    /// The action reports changes of its value while in progress (see the phase rules).
    bool produces_values() const { return produces_values_; }

    /// The current value as one number (see `CallbackContext::read_value_float`); 0 when disabled.
    float read_value_float() const;
    /// Whether the current value is non-zero; false when disabled.
    bool read_value_bool() const;
    /// The current value from this frame's device state; zero when disabled.
    glm::vec2 read_value_vec2() const;

    /// Adds a callback for `phase` (started, performed or canceled; any other phase throws
    /// std::invalid_argument). Callbacks of a phase run in the order they were added; one added
    /// while the phase is being raised runs from the next raise on.
    CallbackToken add_callback(ActionPhase phase, ActionCallback callback);
    /// Removes a callback; true when this action had it. A callback removed while its phase is
    /// being raised (even by itself) is not called again.
    bool remove_callback(CallbackToken token);
    /// Removes every callback.
    void remove_all_callbacks();

  private:
    friend class InputActionMap;

    struct Entry {
        CallbackToken token;  // 0 once removed
        ActionPhase phase;
        ActionCallback callback;
    };

    glm::vec2 compute_value() const;
    void evaluate();
    void raise(ActionPhase phase, glm::vec2 value);
    void compact();

    InputActionMap& map_;
    InputActionSettings settings_;
    std::vector<ActionBinding> bindings_;
    bool vector_value_ = false;
    bool produces_values_ = false;
    bool per_frame_ = false;

    bool enabled_ = false;
    ActionPhase phase_ = ActionPhase::disabled;
    glm::vec2 last_value_{0.0f};
    bool ignore_until_released_ = false;

    std::vector<std::unique_ptr<Entry>> callbacks_;  // entries keep their address while raised
    int raising_ = 0;
    bool has_removed_ = false;
};

}  // namespace eng::input
