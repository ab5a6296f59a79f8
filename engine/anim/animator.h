#pragma once
/// A component that plays an animation controller asset: parameters set by game code, states and
/// clip time advanced once per frame, clip events called by name on its scene object.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/anim/animator_runtime.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
template <class T>
class Fields;
}  // namespace eng

namespace eng::anim {

class AnimatorControllerAsset;

/// Authored fields: `controller` (reference to an "AnimatorController" asset), `speed`
/// (playback speed, default 1).
///
/// Once per frame, in the library update on game time, an enabled animator on an active object
/// advances its controller by dt × speed (see `AnimatorRuntime` for transitions and events). Each
/// clip event calls its operation by name (`send_message`) on every component of the animator's
/// scene object; components without that operation are skipped silently, and once the animator
/// is disabled or its object deactivated the rest of that frame's events are dropped.
/// A disabled or deactivated animator starts over in its default state, with default parameter
/// values, when it is enabled again. Setters name parameters of the matching type; any other name,
/// or a call without a controller, changes nothing and logs a warning naming the object.
class Animator : public Component {
public:
    /// An animator without a controller, at speed 1.
    Animator();
    ~Animator() override;

    /// Whether a live controller asset is set.
    bool has_controller() const;
    /// The controller asset played, or null.
    AnimatorControllerAsset* controller() const;
    /// Plays `asset` (null: none) from its default state; the speed is kept.
    void set_controller(AnimatorControllerAsset* asset);

    /// Whether the controller declares a parameter `name` (or of that `name_hash`); false without one.
    bool has_parameter(std::string_view name) const;
    /// Whether the controller declares a parameter whose `name_hash` is `hash`.
    bool has_parameter(std::int32_t hash) const;

    /// Parameter setters; false when there is no controller or no parameter of that name and type.
    bool set_bool(std::string_view name, bool value);
    /// Sets a trigger; it stays set until a transition testing it is taken.
    bool set_trigger(std::string_view name);
    /// Unsets a trigger.
    bool reset_trigger(std::string_view name);
    /// Sets a float parameter.
    bool set_float(std::string_view name, float value);
    /// Sets an int parameter.
    bool set_int(std::string_view name, int value);

    /// Parameter values; false / 0 without a controller or such a parameter.
    bool get_bool(std::string_view name) const;
    /// Whether a trigger is set.
    bool is_trigger_set(std::string_view name) const;
    /// A float parameter's value.
    float get_float(std::string_view name) const;
    /// An int parameter's value.
    int get_int(std::string_view name) const;

    /// Playback speed (>= 0; negative values are stored as 0). Default 1.
    float speed() const { return speed_; }
    /// Sets the playback speed (takes effect at the next advance).
    void set_speed(float speed);

    /// Name of the current state (empty without a controller).
    std::string_view current_state_name() const;
    /// Whether the current state is named `name`.
    bool is_in_state(std::string_view name) const;
    /// Seconds into the current pass of the current clip.
    float clip_time() const;

    /// One frame of playback (called by the animator system).
    void advance(float dt);

    /// Joins the animator system.
    void on_enable() override;
    /// Leaves the animator system; the next enable starts over in the default state.
    void on_disable() override;

    /// Lists the authored fields for data files.
    static void describe_fields(Fields<Animator>& f);

private:
    // The runtime of the current controller, rebuilt when the asset or its model changed; null
    // without a live controller. Never rebuilt while advancing.
    AnimatorRuntime* live() const;
    AnimatorRuntime* live_or_warn(std::string_view what, std::string_view name) const;

    Ref<AnimatorControllerAsset> controller_;
    float speed_ = 1.0f;
    mutable std::unique_ptr<AnimatorRuntime> runtime_;
    mutable Ref<AnimatorControllerAsset> playing_;
    mutable unsigned playing_revision_ = 0;
    mutable bool reset_pending_ = false;
    bool advancing_ = false;
    EventSink sink_;
};

}  // namespace eng::anim
