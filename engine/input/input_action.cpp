/*
 * Reduces an action's bindings to one value and drives its phases and callbacks from it.
 * evaluate() compares the current value with the last one seen, moves the phase and calls raise(),
 * which runs the callbacks registered for that phase. Button and value actions go from waiting
 * through started to performed and return to waiting with a canceled callback, while pass-through
 * actions only perform. Callbacks may disable the action or change the callback list, so the phase
 * is stored before each raise and removed entries are erased only when no raise is running.
 */
#include "engine/input/input_action.h"

#include <algorithm>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"

namespace eng::input {
namespace {

CallbackToken next_token() {
    static CallbackToken last = 0;
    // Counting starts at 1, which leaves 0 free to mark removed entries. The counter is shared by
    // all actions, so their tokens do not clash.
    return ++last;
}

float as_float(glm::vec2 value, bool vector_value) {
    // A two-axis value is reduced to its length, so (3, 4) reads as 5 and the direction is lost.
    return vector_value ? glm::length(value) : value.x;
}

}  // namespace

std::string_view action_type_name(ActionType type) {
    switch (type) {
        case ActionType::value:
            return "Value";
        case ActionType::button:
            return "Button";
        case ActionType::pass_through:
            return "PassThrough";
    }
    return "Value";
}

std::string_view action_phase_name(ActionPhase phase) {
    switch (phase) {
        case ActionPhase::disabled:
            return "disabled";
        case ActionPhase::waiting:
            return "waiting";
        case ActionPhase::started:
            return "started";
        case ActionPhase::performed:
            return "performed";
        case ActionPhase::canceled:
            return "canceled";
    }
    return "disabled";
}

float CallbackContext::read_value_float() const {
    return as_float(value_, vector_value_);
}

InputAction::InputAction(InputActionMap& map, InputActionSettings settings,
                         std::vector<ActionBinding> bindings)
    : map_(map), settings_(std::move(settings)), bindings_(std::move(bindings)) {
    for (const ActionBinding& b : bindings_) {
        // One two-axis binding is enough to make the whole action a vector action, even if its
        // other bindings are single keys.
        vector_value_ = vector_value_ || is_vector_binding(b);
        per_frame_ = per_frame_ || (!b.is_composite && is_per_frame_control(b.control));
    }
    // A button action bound to two-axis controls still reports its value as it changes.
    produces_values_ = settings_.type != ActionType::button || vector_value_;
}

InputAction::~InputAction() = default;

glm::vec2 InputAction::compute_value() const {
    // The most actuated binding wins; on a tie, the first in document order.
    glm::vec2 best(0.0f);
    float best_length2 = 0.0f;
    for (const ActionBinding& b : bindings_) {
        const glm::vec2 v = read_binding(b);
        const float length2 = glm::dot(v, v);
        // Squared lengths give the same order as lengths without a square root: a key at (1, 0)
        // beats a stick at (0.6, 0.6), 1 against 0.72.
        if (length2 > best_length2) {
            best = v;
            best_length2 = length2;
        }
    }
    return best;
}

void InputAction::enable() {
    // Enabling an enabled action must change nothing, or a press in progress would fall back to
    // waiting without its canceled callback.
    if (enabled_ || map_.asset().disposed()) return;
    enabled_ = true;
    phase_ = ActionPhase::waiting;
    last_value_ = glm::vec2(0.0f);
    // A button already held at this point would otherwise start at the next evaluate(). The flag
    // holds it back until evaluate() has seen the value at zero.
    ignore_until_released_ = settings_.type == ActionType::button && !settings_.initial_state_check &&
                             compute_value() != glm::vec2(0.0f);
}

void InputAction::disable() {
    if (!enabled_) return;
    // Read before the phase is overwritten, since it decides whether callbacks are owed a
    // canceled.
    const bool in_progress = phase_ == ActionPhase::started || phase_ == ActionPhase::performed;
    enabled_ = false;
    phase_ = ActionPhase::disabled;
    last_value_ = glm::vec2(0.0f);
    if (in_progress && settings_.type != ActionType::pass_through)
        raise(ActionPhase::canceled, glm::vec2(0.0f));
}

float InputAction::read_value_float() const {
    return as_float(read_value_vec2(), vector_value_);
}

bool InputAction::read_value_bool() const {
    return read_value_vec2() != glm::vec2(0.0f);
}

glm::vec2 InputAction::read_value_vec2() const {
    return enabled_ ? compute_value() : glm::vec2(0.0f);
}

CallbackToken InputAction::add_callback(ActionPhase phase, ActionCallback callback) {
    if (phase != ActionPhase::started && phase != ActionPhase::performed && phase != ActionPhase::canceled) {
        throw std::invalid_argument(
            "InputAction::add_callback: callbacks exist only for the started, performed "
            "and canceled phases, not '" +
            std::string(action_phase_name(phase)) + "'");
    }
    const CallbackToken token = next_token();
    // Each entry has its own allocation, so the reference raise() holds stays valid when a
    // callback adds another and the vector moves its storage.
    callbacks_.push_back(std::make_unique<Entry>(Entry{token, phase, std::move(callback)}));
    return token;
}

bool InputAction::remove_callback(CallbackToken token) {
    // Removed entries carry token 0 until they are erased, so a search for 0 could find one of
    // them.
    if (token == 0) return false;
    for (auto& e : callbacks_) {
        if (e->token != token) continue;
        e->token = 0;
        has_removed_ = true;
        if (raising_ == 0) compact();
        return true;
    }
    return false;
}

void InputAction::remove_all_callbacks() {
    for (auto& e : callbacks_)
        e->token = 0;
    has_removed_ = !callbacks_.empty();
    if (raising_ == 0) compact();
}

void InputAction::compact() {
    // Only outside raises: a callback being called must outlive its own removal.
    std::erase_if(callbacks_, [](const std::unique_ptr<Entry>& e) { return e->token == 0; });
    has_removed_ = false;
}

void InputAction::raise(ActionPhase phase, glm::vec2 value) {
    struct Guard {
        InputAction& a;
        explicit Guard(InputAction& action) : a(action) { ++a.raising_; }
        ~Guard() {
            // Raises can nest when a callback disables an action; only the outermost one erases.
            // Being in a destructor, this also happens when a callback throws.
            if (--a.raising_ == 0 && a.has_removed_) a.compact();
        }
    } guard(*this);
    const CallbackContext context(phase, *this, value, vector_value_);
    // Entries added meanwhile are appended past `count`; none is erased while raising.
    const std::size_t count = callbacks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *callbacks_[i];
        // The token is checked at each step, so a callback removed by an earlier one in the same
        // raise is skipped.
        if (e.token != 0 && e.phase == phase) e.callback(context);
    }
}

void InputAction::evaluate() {
    if (!enabled_) return;
    const glm::vec2 value = compute_value();
    const bool actuated = value != glm::vec2(0.0f);

    if (settings_.type == ActionType::pass_through) {
        // For per-frame controls an equal value is new movement: (2, 0) in two successive frames
        // performs twice, while a steady zero stays silent.
        if (value == last_value_ && !(per_frame_ && actuated)) return;
        last_value_ = value;
        phase_ = ActionPhase::performed;
        raise(ActionPhase::performed, value);
        return;
    }
    if (phase_ == ActionPhase::waiting) {
        last_value_ = value;
        if (!actuated) {
            ignore_until_released_ = false;
            return;
        }
        if (ignore_until_released_) return;
        phase_ = ActionPhase::started;
        raise(ActionPhase::started, value);
        // A started callback may have disabled (or disabled and re-enabled) the action.
        if (phase_ != ActionPhase::started) return;
        phase_ = ActionPhase::performed;
        raise(ActionPhase::performed, value);
        return;
    }
    if (!actuated) {
        last_value_ = value;
        // The stored phase goes straight to waiting; canceled is only what the callbacks are told.
        phase_ = ActionPhase::waiting;
        raise(ActionPhase::canceled, value);
        return;
    }
    const bool changed = value != last_value_;
    last_value_ = value;
    // A button on single-value controls performs once per press, whereas other actions perform
    // again on each change, or on every actuated evaluation if a per-frame control is bound.
    if (produces_values_ && (changed || per_frame_)) raise(ActionPhase::performed, value);
}

}  // namespace eng::input
