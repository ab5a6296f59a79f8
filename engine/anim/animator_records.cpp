// Animation controllers in data files: the records of the model and the controller codec, which
// reads the controller's fields and then refuses it, naming the JSON path of its first problem,
// when `validate` finds any.
#include <cmath>
#include <string>

#include "engine/anim/controller_codec.h"
#include "engine/data/fields.h"

namespace eng {
namespace {

using namespace anim;

// Builds one path step with a zero-based index: at("states", 1, ".name") gives ".states[1].name".
std::string at(const char* list, std::size_t i, const std::string& rest = {}) {
    return "." + std::string(list) + "[" + std::to_string(i) + "]" + rest;
}

// Tells whether the condition names a declared parameter of the type its kind compares. The
// runtime keeps its own kind-to-type table in `reads`; the two have to agree, or a controller
// accepted here could hold conditions that never come true there.
bool condition_fits(const AnimatorController& c, const TransitionCondition& cond) {
    ParameterType wanted{};
    switch (cond.kind) {
        // Returns before the lookup, so a parameter name left on such a condition is ignored.
        case ConditionKind::at_clip_end: return true;
        case ConditionKind::bool_equals: wanted = ParameterType::boolean; break;
        case ConditionKind::trigger_set: wanted = ParameterType::trigger; break;
        case ConditionKind::float_greater:
        case ConditionKind::float_less: wanted = ParameterType::real; break;
        // The integer comparisons land here. So would a newly added kind, which would then demand
        // an integer parameter until it gets a case of its own.
        default: wanted = ParameterType::integer; break;
    }
    const AnimatorParameter* p = c.find_parameter(cond.parameter);
    return p != nullptr && p->type == wanted;
}

// The isfinite test is needed beside the comparison because NaN < 0 is false. Zero itself passes.
bool bad_number(float v) { return !std::isfinite(v) || v < 0.0f; }

// The path (below the controller) of the first problem `validate` reports, in its order; empty
// when none is found.
std::string first_problem_path(const AnimatorController& c) {
    if (c.states.empty()) return ".states";
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        const std::string& n = c.parameters[i].name;
        bool twice = false;
        // Only earlier entries are compared, so the later of two equal names gets the blame: names
        // A, B, A give ".parameters[2].name".
        for (std::size_t j = 0; j < i; ++j) twice = twice || (!n.empty() && c.parameters[j].name == n);
        if (n.empty() || twice) return at("parameters", i, ".name");
    }
    for (std::size_t i = 0; i < c.states.size(); ++i) {
        const AnimatorState& s = c.states[i];
        bool twice = false;
        for (std::size_t j = 0; j < i; ++j) twice = twice || (!s.name.empty() && c.states[j].name == s.name);
        if (s.name.empty() || twice) return at("states", i, ".name");
        // Length is checked before the events because their times are compared with it; against a
        // NaN length, `ev.time > s.clip.length` would be false for any time.
        if (bad_number(s.clip.length)) return at("states", i, ".clip.length");
        if (bad_number(s.clip.speed)) return at("states", i, ".clip.speed");
        for (std::size_t e = 0; e < s.clip.events.size(); ++e) {
            const ClipEvent& ev = s.clip.events[e];
            const std::string event = ".clip.events[" + std::to_string(e) + "]";
            if (ev.operation.empty()) return at("states", i, event + ".operation");
            // Both ends of the clip are allowed: with length 0.8 an event at 0.8 passes and one at
            // 0.9 is refused.
            if (!std::isfinite(ev.time) || ev.time < 0.0f || ev.time > s.clip.length)
                return at("states", i, event + ".time");
        }
    }
    // An empty default state is accepted here; only a name that matches no state is a problem.
    if (!c.default_state.empty() && c.state_index(c.default_state) < 0) return ".defaultState";
    for (std::size_t i = 0; i < c.transitions.size(); ++i) {
        const AnimatorTransition& t = c.transitions[i];
        // `from` is not looked at for an any-state transition, so whatever it holds there does no
        // harm.
        if (!t.from_any_state && c.state_index(t.from) < 0) return at("transitions", i, ".from");
        if (c.state_index(t.to) < 0) return at("transitions", i, ".to");
        if (t.conditions.empty()) return at("transitions", i, ".conditions");
        for (std::size_t k = 0; k < t.conditions.size(); ++k)
            if (!condition_fits(c, t.conditions[k]))
                return at("transitions", i, ".conditions[" + std::to_string(k) + "].parameter");
    }
    return {};
}

}  // namespace

// Fills the controller first and judges it afterwards, because rules such as a transition's target
// being a declared state need the whole model.
void Codec<AnimatorController, void>::read(void* v, const JsonView& j, LoadContext& ctx) const {
    auto& controller = *static_cast<AnimatorController*>(v);
    detail::read_fields(type_info_of<AnimatorController>(), v, j, ctx);
    const auto problems = controller.validate();
    if (problems.empty()) return;
    std::string text = problems.front();
    // All problems go into one message: three of them read "a (and 2 more: b; c)".
    if (problems.size() > 1) {
        text += " (and " + std::to_string(problems.size() - 1) + " more: ";
        for (std::size_t i = 1; i < problems.size(); ++i) text += (i > 1 ? "; " : "") + problems[i];
        text += ")";
    }
    // The path is pushed before `fail` so that the failure is reported at the offending field.
    // Path and text come from separate walks over the model, so first_problem_path must keep the
    // order of `validate`, or the two would name different problems.
    ctx.push_raw(first_problem_path(controller));
    ctx.fail(text);
}

void Codec<AnimatorController, void>::copy(void* dst, const void* src, const CopyContext&) const {
    *static_cast<AnimatorController*>(dst) = *static_cast<const AnimatorController*>(src);
}

}  // namespace eng

using namespace eng::anim;

WK_ENUM_NAMES(ParameterType, "bool", "trigger", "float", "int");
WK_ENUM_NAMES(ConditionKind, "bool_equals", "trigger_set", "float_greater", "float_less", "int_greater",
              "int_less", "int_equals", "at_clip_end");

WK_RECORD(AnimatorParameter, "AnimatorParameter") {
    f.required("name", &AnimatorParameter::name);
    f.required("type", &AnimatorParameter::type);
    f.field("defaultBool", &AnimatorParameter::default_bool);
    f.field("defaultFloat", &AnimatorParameter::default_float);
    f.field("defaultInt", &AnimatorParameter::default_int);
}
WK_RECORD(ClipEvent, "ClipEvent") {
    f.required("time", &ClipEvent::time);
    f.required("operation", &ClipEvent::operation);
}
WK_RECORD(AnimationClip, "AnimationClip") {
    f.field("length", &AnimationClip::length);
    f.field("loop", &AnimationClip::loop);
    f.field("speed", &AnimationClip::speed);
    f.field("events", &AnimationClip::events);
}
WK_RECORD(AnimatorState, "AnimatorState") {
    f.required("name", &AnimatorState::name);
    f.field("clip", &AnimatorState::clip);
}
// Only the kind is required: a comparison reads just the value or threshold that belongs to it,
// and at_clip_end does not even read a parameter.
WK_RECORD(TransitionCondition, "TransitionCondition") {
    f.required("kind", &TransitionCondition::kind);
    f.field("parameter", &TransitionCondition::parameter);
    f.field("boolValue", &TransitionCondition::bool_value);
    f.field("floatThreshold", &TransitionCondition::float_threshold);
    f.field("intThreshold", &TransitionCondition::int_threshold);
}
// `from` is optional because an any-state transition needs none; for the others it is checked once
// the whole controller has been read.
WK_RECORD(AnimatorTransition, "AnimatorTransition") {
    f.field("fromAnyState", &AnimatorTransition::from_any_state);
    f.field("from", &AnimatorTransition::from);
    f.required("to", &AnimatorTransition::to);
    f.field("conditions", &AnimatorTransition::conditions);
    f.field("canTransitionToSelf", &AnimatorTransition::can_transition_to_self);
}
// These keys are spelled again in first_problem_path, so renaming one means changing both. None is
// required here; a controller without states is refused after reading instead.
WK_RECORD(AnimatorController, "AnimatorControllerData") {
    f.field("parameters", &AnimatorController::parameters);
    f.field("states", &AnimatorController::states);
    f.field("transitions", &AnimatorController::transitions);
    f.field("defaultState", &AnimatorController::default_state);
}
