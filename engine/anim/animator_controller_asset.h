#pragma once
/// An animation controller as a data asset (type "AnimatorController"), shared by the animators
/// that play it.
///
///   {"id": "machine_controller", "type": "AnimatorController", "name": "Machine",
///    "fields": {"controller": {
///      "parameters": [{"name": "Pull", "type": "trigger"}, {"name": "On", "type": "bool"}],
///      "defaultState": "Idle",
///      "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}},
///                 {"name": "Pull", "clip": {"length": 0.8, "events": [{"time": 0.8, "operation": "Expel"}]}}],
///      "transitions": [{"from": "Idle", "to": "Pull", "conditions": [{"kind": "trigger_set", "parameter": "Pull"}]},
///                      {"from": "Pull", "to": "Idle", "conditions": [{"kind": "at_clip_end"}]}]}}}
///
/// Parameter types: "bool", "trigger", "float", "int" (defaults `defaultBool`, `defaultFloat`,
/// `defaultInt`). Condition kinds: "bool_equals" (`boolValue`), "trigger_set", "float_greater",
/// "float_less" (`floatThreshold`), "int_greater", "int_less", "int_equals" (`intThreshold`),
/// "at_clip_end". A transition leaves `from`, or any state with `"fromAnyState": true`
/// (`canTransitionToSelf` lets it re-enter its target). A clip has `length` (s), `loop`, `speed`
/// and `events` ({`time` in seconds from the clip start, `operation` called by name}).
/// A controller that `validate` rejects is refused at load with the path of its first problem.
#include "engine/anim/animator_controller.h"
#include "engine/core/data_asset.h"

namespace eng {
template <class T>
class Fields;
}  // namespace eng

namespace eng::anim {

/// The asset; the model it holds must not change while animators play it.
class AnimatorControllerAsset : public DataAsset {
public:
    /// The controller model (named after the asset once loaded).
    const AnimatorController& controller() const { return controller_; }
    /// Replaces the model (for controllers made in code). Animators playing this asset start over
    /// in its default state at their next update. Problems `validate` finds are logged as errors.
    void set_controller(AnimatorController controller);
    /// Counts `set_controller` calls, so that players notice a replaced model.
    unsigned revision() const { return revision_; }

    /// Names the model after the asset.
    void on_loaded() override;

    /// Lists the authored fields for data files.
    static void describe_fields(Fields<AnimatorControllerAsset>& f);

private:
    AnimatorController controller_;
    unsigned revision_ = 0;
};

}  // namespace eng::anim
