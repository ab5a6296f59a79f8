#pragma once
/// The authored model of an animation controller: parameters, states with their clips and clip
/// events, and the transitions between states. Plain data, bound from a data file; an
/// `AnimatorRuntime` plays it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::anim {

/// The kind of value a parameter holds.
enum class ParameterType : std::uint8_t {
    boolean,  ///< true / false, stays as set
    trigger,  ///< set until a transition that tests it is taken (or it is reset)
    real,     ///< a float
    integer   ///< an int
};

/// "bool", "trigger", "float" or "int".
std::string_view parameter_type_name(ParameterType type);

/// A named parameter with its starting value (the field matching its type is used).
struct AnimatorParameter {
    /// Name used by the setters and conditions (case-sensitive).
    std::string name;
    /// Kind of value.
    ParameterType type = ParameterType::boolean;
    /// Starting value of a bool (triggers always start unset).
    bool default_bool = false;
    /// Starting value of a float.
    float default_float = 0.0f;
    /// Starting value of an int.
    int default_int = 0;
};

/// An operation to call by name when the clip's time passes `time` (seconds from the clip start).
struct ClipEvent {
    /// Seconds from the clip start, in [0, length].
    float time = 0.0f;
    /// Name of the operation the owner calls.
    std::string operation;
};

/// The timeline a state plays. Only its length, looping and events matter to the logic.
struct AnimationClip {
    /// Seconds of one pass at speed 1; 0 makes a clip that ends as soon as it starts.
    float length = 1.0f;
    /// Whether the clip starts over after its end (a looping clip never stays at its end).
    bool loop = false;
    /// Multiplier of the animator's time for this clip (>= 0).
    float speed = 1.0f;
    /// Events in any order; each fires once per pass. Times must lie in [0, length].
    std::vector<ClipEvent> events;
};

/// A state of the controller: a name and the clip it plays.
struct AnimatorState {
    /// Name used by transitions and `default_state`.
    std::string name;
    /// The clip played while in the state.
    AnimationClip clip;
};

/// What a transition condition tests.
enum class ConditionKind : std::uint8_t {
    bool_equals,    ///< bool `parameter` == `bool_value`
    trigger_set,    ///< trigger `parameter` is set; consumed when the transition is taken
    float_greater,  ///< float `parameter` > `float_threshold`
    float_less,     ///< float `parameter` < `float_threshold`
    int_greater,    ///< int `parameter` > `int_threshold`
    int_less,       ///< int `parameter` < `int_threshold`
    int_equals,     ///< int `parameter` == `int_threshold`
    at_clip_end     ///< the current clip has just finished a pass (or a non-looping clip is at its end)
};

/// "bool_equals", "trigger_set", ..., "at_clip_end".
std::string_view condition_kind_name(ConditionKind kind);

/// One test of a transition. `parameter` is unused by `at_clip_end`.
struct TransitionCondition {
    /// What is tested.
    ConditionKind kind = ConditionKind::trigger_set;
    /// The parameter tested.
    std::string parameter;
    /// Value a bool must equal (`bool_equals`).
    bool bool_value = true;
    /// Bound of the float comparisons.
    float float_threshold = 0.0f;
    /// Bound of the int comparisons.
    int int_threshold = 0;
};

/// A move from state `from` (or from any state) to state `to`, taken when all its conditions
/// hold. The clip of `to` starts at time 0.
struct AnimatorTransition {
    /// Whether the transition leaves any state; `from` is then ignored.
    bool from_any_state = false;
    /// Name of the state left.
    std::string from;
    /// Name of the state entered.
    std::string to;
    /// Tests that must all hold (at least one).
    std::vector<TransitionCondition> conditions;
    /// For an any-state transition: whether it may re-enter `to` while already in it.
    bool can_transition_to_self = false;
};

/// A whole controller. Any-state transitions are tried before the current state's own, each
/// group in file order; the first whose conditions all hold is taken.
struct AnimatorController {
    /// Name of the controller (for messages).
    std::string name;
    /// Parameters, names unique.
    std::vector<AnimatorParameter> parameters;
    /// States, names unique.
    std::vector<AnimatorState> states;
    /// Transitions, tried in this order within their group.
    std::vector<AnimatorTransition> transitions;
    /// The state entered first; empty means the first state.
    std::string default_state;

    /// Problems that make the controller unusable, one readable line each, naming the state,
    /// transition or parameter concerned; empty when it is fine.
    std::vector<std::string> validate() const;

    /// The parameter named `name`, or null.
    const AnimatorParameter* find_parameter(std::string_view name) const;
    /// Index of the state named `name`, or -1.
    int state_index(std::string_view name) const;
    /// Index of the entry state: `default_state`, or 0 when it is empty or unknown (-1 when there
    /// are no states).
    int default_state_index() const;
};

/// A stable 32-bit hash of a parameter or state name (FNV-1a over its UTF-8 bytes), for lookups
/// by hash.
std::int32_t name_hash(std::string_view name);

}  // namespace eng::anim

namespace eng {
// Data files (registered in wk_motion) read a controller with a codec of its own that refuses one
// `validate` rejects. Declared here so that no file can pick the generic record codec by accident.
template <class V, class Enable>
struct Codec;
template <>
struct Codec<anim::AnimatorController, void>;
}  // namespace eng
