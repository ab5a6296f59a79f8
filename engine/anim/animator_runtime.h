#pragma once
/// Plays an animation controller: parameter values, the current state and its clip time, clip
/// events and transitions.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace eng::anim {

/// Receives the operation name of each clip event as it fires.
using EventSink = std::function<void(std::string_view operation)>;

/// The playing state of one controller. Created in the controller's default state with every
/// parameter at its default; the controller must outlive it and stay unchanged.
///
/// One `advance(dt)`:
///  1. tries the transitions once at the current clip time;
///  2. moves the clip time by dt × playback speed × the clip's speed, firing every event whose time
///     is passed (each event once per pass, in time order, however many passes one dt covers);
///  3. at the end of each pass tries the transitions again, with `at_clip_end` holding; a
///     transition taken there carries the rest of dt into the new state. A looping clip starts
///     its next pass, a non-looping one stays at its end.
/// A pass covers clip times [0, length]: an event at 0 fires on the first advance of the pass, an
/// event at the length when the pass ends. Triggers stay set until a transition testing them is
/// taken. Names of unknown parameters are refused by the setters (they return false). An
/// advance allocates nothing.
class AnimatorRuntime {
  public:
    /// At most this many transitions are taken in one advance (a guard against cycles of
    /// zero-length clips).
    static constexpr int kMaxTransitionsPerAdvance = 32;
    /// At most this many passes of a looping clip are played in one advance; time beyond them is
    /// dropped.
    static constexpr int kMaxPassesPerAdvance = 1024;

    explicit AnimatorRuntime(const AnimatorController& controller);
    /// The runtime keeps a reference: a temporary controller would dangle.
    explicit AnimatorRuntime(AnimatorController&&) = delete;

    /// The controller played.
    const AnimatorController& controller() const { return *controller_; }

    /// Whether the controller declares a parameter named `name` (of any type).
    bool has_parameter(std::string_view name) const;
    /// Whether the controller declares a parameter whose `name_hash` is `hash`.
    bool has_parameter(std::int32_t hash) const;

    /// Set a parameter of the matching type; false (and no change) when there is none.
    bool set_bool(std::string_view name, bool value);
    bool set_trigger(std::string_view name);
    bool reset_trigger(std::string_view name);
    bool set_float(std::string_view name, float value);
    bool set_int(std::string_view name, int value);

    /// Current values; false / 0 when there is no parameter of that name and type.
    bool get_bool(std::string_view name) const;
    bool is_trigger_set(std::string_view name) const;
    float get_float(std::string_view name) const;
    int get_int(std::string_view name) const;

    /// Multiplier of the time an advance moves (>= 0; negative values are stored as 0). Default 1.
    float playback_speed() const { return playback_speed_; }
    void set_playback_speed(float speed);

    /// The current state, or null when the controller has no states.
    const AnimatorState* current_state() const;
    /// Name of the current state (empty without states).
    std::string_view current_state_name() const;
    /// Whether the current state is named `name`.
    bool is_in_state(std::string_view name) const;
    /// Seconds into the current pass of the current clip.
    float clip_time() const { return clip_time_; }
    /// `clip_time` over the clip length (1 for a zero-length clip).
    float normalized_time() const;

    /// Advances by `dt` seconds (negative counts as 0), calling `sink` (if set) for each event
    /// fired. The sink may set parameters; an `advance` or `reset` called from inside it is ignored.
    void advance(float dt, const EventSink& sink);

    /// Back to the default state at time 0 with every parameter at its default.
    void reset();

  private:
    struct Value {
        bool b = false;
        float f = 0.0f;
        int i = 0;
    };
    struct Condition {
        ConditionKind kind;
        int parameter;  // index, or -1 (unknown or unused)
        bool bool_value;
        float float_threshold;
        int int_threshold;
    };
    struct Transition {
        int target;
        bool can_transition_to_self;
        std::size_t first_condition;
        std::size_t condition_count;
    };

    int find(std::string_view name, ParameterType type) const;
    bool holds(const Condition& c, bool pass_ended) const;
    bool try_transition(bool pass_ended);
    bool try_list(const std::vector<std::size_t>& list, bool pass_ended, bool any_state);
    void fire(float from, float to, bool include_to, const EventSink& sink);

    const AnimatorController* controller_;
    std::vector<Value> values_;
    std::vector<std::int32_t> hashes_;
    std::vector<Condition> conditions_;
    std::vector<Transition> transitions_;
    std::vector<std::size_t> any_state_transitions_;
    std::vector<std::vector<std::size_t>> state_transitions_;
    std::vector<std::vector<std::size_t>> event_order_;  // per state: event indices by time
    int state_ = -1;
    float clip_time_ = 0.0f;
    float playback_speed_ = 1.0f;
    bool at_end_ = false;  // a non-looping clip has finished its pass
    bool advancing_ = false;
};

}  // namespace eng::anim
