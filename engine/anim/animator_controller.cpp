/*
 * Checks and searches the authored controller model. validate() goes through parameters, states
 * and then transitions, adding a line of text for each problem it finds instead of stopping at the
 * first. It resolves names with the same linear lookups offered to other callers; these return the
 * first match, which is why duplicate names are reported. The enum-to-text functions supply the
 * wording of its messages.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>

#include <fmt/format.h>

namespace eng::anim {
namespace {

// The parameter type a condition needs, or nothing for `at_clip_end`.
bool needs_type(ConditionKind kind, ParameterType& type) {
    switch (kind) {
        case ConditionKind::bool_equals:
            type = ParameterType::boolean;
            return true;
        case ConditionKind::trigger_set:
            type = ParameterType::trigger;
            return true;
        case ConditionKind::float_greater:
        case ConditionKind::float_less:
            type = ParameterType::real;
            return true;
        case ConditionKind::int_greater:
        case ConditionKind::int_less:
        case ConditionKind::int_equals:
            type = ParameterType::integer;
            return true;
        case ConditionKind::at_clip_end:
            // The clip end involves no parameter, so type is left untouched and the caller must
            // not use it.
            return false;
    }
    return false;
}

// The index counts from 0 in file order, so the third entry may read "transition 2 (any state ->
// hit)".
std::string transition_label(std::size_t index, const AnimatorTransition& t) {
    return fmt::format("transition {} ({} -> {})", index,
                       t.from_any_state ? std::string("any state") : t.from, t.to);
}

// Appends to problems and goes on after a bad value. A length of -1 therefore also reports each
// event, since no time fits in [0, -1].
void validate_state(const AnimatorState& s, std::vector<std::string>& problems) {
    const AnimationClip& clip = s.clip;
    // NaN compares false with everything, so the sign test alone would let it pass; isfinite also
    // turns away infinity.
    if (!std::isfinite(clip.length) || clip.length < 0.0f) {
        problems.push_back(
            fmt::format("state \"{}\": clip length {} is negative or not a number", s.name, clip.length));
    }
    if (!std::isfinite(clip.speed) || clip.speed < 0.0f) {
        problems.push_back(
            fmt::format("state \"{}\": clip speed {} is negative or not a number", s.name, clip.speed));
    }
    for (std::size_t e = 0; e < clip.events.size(); ++e) {
        const ClipEvent& ev = clip.events[e];
        if (ev.operation.empty())
            problems.push_back(fmt::format("state \"{}\": event {} has no operation", s.name, e));
        // Both ends are allowed: in a clip of length 1, events at 0 and 1 pass and one at 1.01 is
        // reported.
        if (!std::isfinite(ev.time) || ev.time < 0.0f || ev.time > clip.length) {
            problems.push_back(
                fmt::format("state \"{}\": event {} (\"{}\") at time {} lies outside the clip [0, {}]",
                            s.name, e, ev.operation, ev.time, clip.length));
        }
    }
}

}  // namespace

std::string_view parameter_type_name(ParameterType type) {
    switch (type) {
        case ParameterType::boolean:
            return "bool";
        case ParameterType::trigger:
            return "trigger";
        case ParameterType::real:
            return "float";
        case ParameterType::integer:
            return "int";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "bool";
}

std::string_view condition_kind_name(ConditionKind kind) {
    switch (kind) {
        case ConditionKind::bool_equals:
            return "bool_equals";
        case ConditionKind::trigger_set:
            return "trigger_set";
        case ConditionKind::float_greater:
            return "float_greater";
        case ConditionKind::float_less:
            return "float_less";
        case ConditionKind::int_greater:
            return "int_greater";
        case ConditionKind::int_less:
            return "int_less";
        case ConditionKind::int_equals:
            return "int_equals";
        case ConditionKind::at_clip_end:
            return "at_clip_end";
    }
    return "trigger_set";
}

std::vector<std::string> AnimatorController::validate() const {
    std::vector<std::string> problems;
    if (states.empty()) problems.push_back("the controller has no states");

    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& n = parameters[i].name;
        if (n.empty()) problems.push_back(fmt::format("parameter {} has no name", i));
        // Looks only at earlier entries, so each equal pair is reported once: three parameters
        // with one name give three lines. Empty names are left out, having been reported just
        // above.
        for (std::size_t j = 0; j < i; ++j) {
            if (!n.empty() && parameters[j].name == n)
                problems.push_back(fmt::format("parameter \"{}\" is declared twice", n));
        }
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string& n = states[i].name;
        if (n.empty()) problems.push_back(fmt::format("state {} has no name", i));
        for (std::size_t j = 0; j < i; ++j) {
            if (!n.empty() && states[j].name == n)
                problems.push_back(fmt::format("state \"{}\" is declared twice", n));
        }
        validate_state(states[i], problems);
    }
    // An empty name is valid and means the first state, so only a name that was given is looked
    // up.
    if (!default_state.empty() && state_index(default_state) < 0) {
        problems.push_back(fmt::format("default state \"{}\" is not a state", default_state));
    }

    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        std::string label = transition_label(i, t);
        // An any-state transition ignores its from name, so whatever stands there is not checked.
        if (!t.from_any_state && state_index(t.from) < 0) {
            problems.push_back(fmt::format("{}: unknown state \"{}\"", label, t.from));
        }
        if (state_index(t.to) < 0) problems.push_back(fmt::format("{}: unknown state \"{}\"", label, t.to));
        if (t.conditions.empty()) problems.push_back(fmt::format("{}: has no condition", label));
        for (const TransitionCondition& c : t.conditions) {
            ParameterType wanted{};
            // wanted holds a meaningful type only when this returns true; at_clip_end has nothing
            // further to check.
            if (!needs_type(c.kind, wanted)) continue;
            const AnimatorParameter* p = find_parameter(c.parameter);
            if (p == nullptr) {
                problems.push_back(fmt::format("{}: unknown parameter \"{}\"", label, c.parameter));
            } else if (p->type != wanted) {
                problems.push_back(fmt::format("{}: condition {} needs a {} parameter, \"{}\" is a {}", label,
                                               condition_kind_name(c.kind), parameter_type_name(wanted),
                                               c.parameter, parameter_type_name(p->type)));
            }
        }
    }
    return problems;
}

// The pointer leads into parameters, so adding to or removing from that vector can leave it
// dangling.
const AnimatorParameter* AnimatorController::find_parameter(std::string_view parameter_name) const {
    for (const AnimatorParameter& p : parameters) {
        if (p.name == parameter_name) return &p;
    }
    return nullptr;
}

int AnimatorController::state_index(std::string_view state_name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state_name) return static_cast<int>(i);
    }
    return -1;
}

// Any controller with states gets a usable index, even one that validate() would reject. With
// states idle and run, a default of "run" gives 1, while an unknown "walk" falls back to 0.
int AnimatorController::default_state_index() const {
    if (states.empty()) return -1;
    int i = default_state.empty() ? 0 : state_index(default_state);
    return i < 0 ? 0 : i;
}

std::int32_t name_hash(std::string_view name) {
    // Unsigned, because the multiplication is meant to wrap modulo 2^32, and signed overflow would
    // be undefined.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and
        // the hash would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // Same 32 bits, read as signed: "a" hashes to 3826002220 and is returned as -468965076, so
    // negative results are normal.
    return static_cast<std::int32_t>(h);
}

}  // namespace eng::anim
