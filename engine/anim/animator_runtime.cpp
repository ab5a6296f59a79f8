/*
 * Turns a controller's names into indices once, then plays it from those tables. The constructor
 * sorts each clip's events by time, flattens the conditions into one array and files each usable
 * transition under its source state or in the any-state list. `advance` then alternates between
 * moving clip time, firing the events passed over, and trying transitions, which read the
 * parameter values that the setters write. The tables hold positions in the controller's own
 * vectors, so a changed controller needs a new runtime.
 */
#include "engine/anim/animator_runtime.h"

#include <algorithm>
#include <cmath>

namespace eng::anim {
namespace {

// Maps NaN, infinities and negative numbers to 0, so later code has only two cases to handle: a
// positive finite number, or 0 meaning no movement or no length.
float usable(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

// The parameter type a condition reads; `at_clip_end` reads none.
bool reads(ConditionKind kind, ParameterType type) {
    switch (kind) {
        case ConditionKind::bool_equals:
            return type == ParameterType::boolean;
        case ConditionKind::trigger_set:
            return type == ParameterType::trigger;
        case ConditionKind::float_greater:
        case ConditionKind::float_less:
            return type == ParameterType::real;
        case ConditionKind::int_greater:
        case ConditionKind::int_less:
        case ConditionKind::int_equals:
            return type == ParameterType::integer;
        case ConditionKind::at_clip_end:
            return false;
    }
    return false;
}

// Keeps the flag up for the length of a scope. The destructor lowers it on every way out,
// including an exception from the sink, which would otherwise leave the runtime ignoring each
// later advance and reset.
class Reentry {
  public:
    explicit Reentry(bool& flag) : flag_(flag) { flag_ = true; }
    ~Reentry() { flag_ = false; }
    Reentry(const Reentry&) = delete;
    Reentry& operator=(const Reentry&) = delete;

  private:
    bool& flag_;
};

}  // namespace

AnimatorRuntime::AnimatorRuntime(const AnimatorController& controller) : controller_(&controller) {
    const auto& params = controller.parameters;
    hashes_.reserve(params.size());
    for (const AnimatorParameter& p : params)
        hashes_.push_back(name_hash(p.name));

    const auto& states = controller.states;
    state_transitions_.resize(states.size());
    event_order_.resize(states.size());
    for (std::size_t s = 0; s < states.size(); ++s) {
        auto& order = event_order_[s];
        const auto& events = states[s].clip.events;
        order.resize(events.size());
        for (std::size_t e = 0; e < events.size(); ++e)
            order[e] = e;
        // Sorts indices rather than events, as the controller is const. Times 0.8, 0.2, 0.2 give
        // the order 1, 2, 0; the stable sort keeps events at equal times in authored order.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return events[a].time < events[b].time; });
    }

    // Transitions naming unknown states are dropped; a condition on an unknown parameter (or one of
    // the wrong type) never holds. `validate` reports both.
    for (const AnimatorTransition& t : controller.transitions) {
        int target = controller.state_index(t.to);
        int from = t.from_any_state ? -1 : controller.state_index(t.from);
        if (target < 0 || (!t.from_any_state && from < 0)) continue;
        // The slice starts at the present end of the shared array, so this must be built before
        // the conditions are pushed. After a first transition with two conditions, the second one
        // starts at 2.
        Transition compiled{target, t.can_transition_to_self, conditions_.size(), t.conditions.size()};
        for (const TransitionCondition& c : t.conditions) {
            // Stays -1 for at_clip_end too, which `holds` answers before it looks at the index.
            int index = -1;
            for (std::size_t p = 0; p < params.size(); ++p) {
                if (params[p].name == c.parameter && reads(c.kind, params[p].type))
                    index = static_cast<int>(p);
            }
            conditions_.push_back(Condition{c.kind, index, c.bool_value, c.float_threshold, c.int_threshold});
        }
        // Ids are appended in authored order, and that order is the priority within each list.
        std::size_t id = transitions_.size();
        transitions_.push_back(compiled);
        if (t.from_any_state)
            any_state_transitions_.push_back(id);
        else
            state_transitions_[static_cast<std::size_t>(from)].push_back(id);
    }
    reset();
}

void AnimatorRuntime::reset() {
    // A reset from inside the sink would change the state under the loop in `advance` that is
    // still using it.
    if (advancing_) return;
    const auto& params = controller_->parameters;
    values_.assign(params.size(), Value{});
    for (std::size_t p = 0; p < params.size(); ++p) {
        // default_bool counts for boolean parameters only, so a trigger starts unset even if one
        // was authored.
        values_[p] = Value{params[p].type == ParameterType::boolean && params[p].default_bool,
                           params[p].default_float, params[p].default_int};
    }
    state_ = controller_->default_state_index();
    clip_time_ = 0.0f;
    at_end_ = false;
}

int AnimatorRuntime::find(std::string_view name, ParameterType type) const {
    const auto& params = controller_->parameters;
    for (std::size_t p = 0; p < params.size(); ++p) {
        // The type is part of the match: set_float on an integer parameter finds nothing and
        // returns false.
        if (params[p].type == type && params[p].name == name) return static_cast<int>(p);
    }
    return -1;
}

bool AnimatorRuntime::has_parameter(std::string_view name) const {
    return controller_->find_parameter(name) != nullptr;
}

bool AnimatorRuntime::has_parameter(std::int32_t hash) const {
    // Compares hashes only, so a different name with the same hash would also match.
    return std::find(hashes_.begin(), hashes_.end(), hash) != hashes_.end();
}

bool AnimatorRuntime::set_bool(std::string_view name, bool value) {
    int p = find(name, ParameterType::boolean);
    if (p >= 0) values_[static_cast<std::size_t>(p)].b = value;
    return p >= 0;
}

bool AnimatorRuntime::set_trigger(std::string_view name) {
    int p = find(name, ParameterType::trigger);
    if (p >= 0) values_[static_cast<std::size_t>(p)].b = true;
    return p >= 0;
}

bool AnimatorRuntime::reset_trigger(std::string_view name) {
    int p = find(name, ParameterType::trigger);
    if (p >= 0) values_[static_cast<std::size_t>(p)].b = false;
    return p >= 0;
}

bool AnimatorRuntime::set_float(std::string_view name, float value) {
    int p = find(name, ParameterType::real);
    if (p >= 0) values_[static_cast<std::size_t>(p)].f = value;
    return p >= 0;
}

bool AnimatorRuntime::set_int(std::string_view name, int value) {
    int p = find(name, ParameterType::integer);
    if (p >= 0) values_[static_cast<std::size_t>(p)].i = value;
    return p >= 0;
}

bool AnimatorRuntime::get_bool(std::string_view name) const {
    int p = find(name, ParameterType::boolean);
    return p >= 0 && values_[static_cast<std::size_t>(p)].b;
}

bool AnimatorRuntime::is_trigger_set(std::string_view name) const {
    int p = find(name, ParameterType::trigger);
    return p >= 0 && values_[static_cast<std::size_t>(p)].b;
}

float AnimatorRuntime::get_float(std::string_view name) const {
    int p = find(name, ParameterType::real);
    return p >= 0 ? values_[static_cast<std::size_t>(p)].f : 0.0f;
}

int AnimatorRuntime::get_int(std::string_view name) const {
    int p = find(name, ParameterType::integer);
    return p >= 0 ? values_[static_cast<std::size_t>(p)].i : 0;
}

void AnimatorRuntime::set_playback_speed(float speed) {
    playback_speed_ = usable(speed);
}

const AnimatorState* AnimatorRuntime::current_state() const {
    return state_ >= 0 ? &controller_->states[static_cast<std::size_t>(state_)] : nullptr;
}

std::string_view AnimatorRuntime::current_state_name() const {
    const AnimatorState* s = current_state();
    return s != nullptr ? std::string_view(s->name) : std::string_view();
}

bool AnimatorRuntime::is_in_state(std::string_view name) const {
    // The null test matters for an empty `name`, which would otherwise equal the empty name given
    // when there is no state.
    return current_state() != nullptr && current_state_name() == name;
}

float AnimatorRuntime::normalized_time() const {
    const AnimatorState* s = current_state();
    float length = s != nullptr ? usable(s->clip.length) : 0.0f;
    return length > 0.0f ? clip_time_ / length : 1.0f;
}

bool AnimatorRuntime::holds(const Condition& c, bool pass_ended) const {
    // For a looping clip this holds only in the try made right after a pass, because at_end_ is
    // set for non-looping clips alone. Those keep satisfying it in later advances until a
    // transition leaves the state.
    if (c.kind == ConditionKind::at_clip_end) return pass_ended || at_end_;
    if (c.parameter < 0) return false;
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    switch (c.kind) {
        case ConditionKind::bool_equals:
            return v.b == c.bool_value;
        case ConditionKind::trigger_set:
            return v.b;
        case ConditionKind::float_greater:
            return v.f > c.float_threshold;
        case ConditionKind::float_less:
            return v.f < c.float_threshold;
        case ConditionKind::int_greater:
            return v.i > c.int_threshold;
        case ConditionKind::int_less:
            return v.i < c.int_threshold;
        case ConditionKind::int_equals:
            return v.i == c.int_threshold;
        case ConditionKind::at_clip_end:
            break;
    }
    return false;
}

bool AnimatorRuntime::try_list(const std::vector<std::size_t>& list, bool pass_ended, bool any_state) {
    for (std::size_t id : list) {
        const Transition& t = transitions_[id];
        // Without this, an any-state transition whose conditions stay true would restart its own
        // target again and again. Transitions listed under the state itself are not held back.
        if (any_state && t.target == state_ && !t.can_transition_to_self) continue;
        bool all = true;
        for (std::size_t c = 0; c < t.condition_count && all; ++c) {
            all = holds(conditions_[t.first_condition + c], pass_ended);
        }
        if (!all) continue;
        // Triggers are cleared only once all conditions hold, so a transition that fails on
        // another condition leaves them set for later candidates or a later advance.
        for (std::size_t c = 0; c < t.condition_count; ++c) {
            const Condition& cond = conditions_[t.first_condition + c];
            if (cond.kind == ConditionKind::trigger_set && cond.parameter >= 0) {
                values_[static_cast<std::size_t>(cond.parameter)].b = false;
            }
        }
        state_ = t.target;
        clip_time_ = 0.0f;
        at_end_ = false;
        return true;
    }
    return false;
}

bool AnimatorRuntime::try_transition(bool pass_ended) {
    // Any-state transitions take precedence over the state's own. The index below needs state_ >=
    // 0, which `advance` checks on entry.
    if (try_list(any_state_transitions_, pass_ended, true)) return true;
    return try_list(state_transitions_[static_cast<std::size_t>(state_)], pass_ended, false);
}

void AnimatorRuntime::fire(float from, float to, bool include_to, const EventSink& sink) {
    const auto& events = controller_->states[static_cast<std::size_t>(state_)].clip.events;
    for (std::size_t e : event_order_[static_cast<std::size_t>(state_)]) {
        float t = events[e].time;
        if (t < from) continue;
        // Leaving out `to` in mid-pass stops double firing: with steps 0 to 0.3 and 0.3 to 0.6, an
        // event at 0.3 fires in the second only. The end of a pass includes it, as no later step
        // would. Breaking off relies on the sorted order.
        if (include_to ? t > to : t >= to) break;
        if (sink) sink(events[e].operation);
    }
}

void AnimatorRuntime::advance(float dt, const EventSink& sink) {
    if (advancing_ || state_ < 0) return;
    Reentry guard(advancing_);
    // Holds time after the playback speed but before the clip's own, so it can carry over into a
    // state with another clip speed. A NaN dt fails the comparison and counts as 0.
    float remaining = dt > 0.0f ? dt * playback_speed_ : 0.0f;
    // Runs even when dt is 0, and counts towards the transition limit.
    int taken = try_transition(false) ? 1 : 0;
    int passes = 0;
    while (remaining > 0.0f && taken < kMaxTransitionsPerAdvance) {
        const AnimationClip& clip = controller_->states[static_cast<std::size_t>(state_)].clip;
        const float speed = usable(clip.speed);
        const float length = usable(clip.length);
        // A looping clip of zero length is treated as non-looping: it ends at once and stays at
        // its end, since repeating it would use up no time.
        const bool loop = clip.loop && length > 0.0f;
        if (speed == 0.0f || at_end_) break;
        const float to_end = length - clip_time_;
        const float clip_dt = remaining * speed;
        if (clip_dt < to_end) {
            fire(clip_time_, clip_time_ + clip_dt, false, sink);
            clip_time_ += clip_dt;
            break;
        }
        // This pass ends within dt.
        fire(clip_time_, length, true, sink);
        // Dividing by the clip speed turns clip time back into remaining time. At 0.6 of a 0.8 s
        // clip with speed 2 and 0.3 s remaining, the 0.2 left of the clip costs 0.1 s, so 0.2 s
        // carries on.
        remaining -= to_end / speed;
        if (loop) {
            clip_time_ = 0.0f;
            ++passes;
        } else {
            clip_time_ = length;
            at_end_ = true;
        }
        if (try_transition(true)) {
            ++taken;
            continue;
        }
        // `passes` is not reset by a transition, so the limit covers the looping passes of the
        // whole advance.
        if (!loop || passes >= kMaxPassesPerAdvance) break;
    }
}

}  // namespace eng::anim
