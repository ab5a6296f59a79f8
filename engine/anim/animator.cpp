/*
 * Plays a controller asset for one component by driving an AnimatorRuntime. Queries and setters
 * reach the runtime through live(), which builds, replaces or resets it on demand, so callers need
 * no setup beyond assigning an asset. Once per library update the system walks its animators and
 * calls advance(), which gives the runtime a sink that turns clip events into messages on the
 * scene object. Those messages can call back into the same animator, so advancing_ pins the
 * runtime until the advance is over.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator_controller_asset.h"
#include "engine/anim/animator_system.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/platform/log.h"

WK_COMPONENT(eng::anim::Animator, "Animator") { eng::anim::Animator::describe_fields(f); }

namespace eng::anim {

void Animator::describe_fields(Fields<Animator>& f) {
    f.field("controller", &Animator::controller_);
    f.field("speed", &Animator::speed_);
}

Animator::Animator() {
    sink_ = [this](std::string_view operation) {
        // Tested for each event, because the handler of an earlier one may have disabled the
        // animator during the same advance.
        if (is_active_and_enabled()) send_message(scene_object(), operation);
    };
}

Animator::~Animator() = default;

void Animator::on_enable() { World::current().system<AnimatorSystem>().add(*this); }

void Animator::on_disable() {
    if (auto* s = World::current().find_system<AnimatorSystem>()) s->remove(*this);
    // Only marks the reset: the old state stays readable while disabled, and the first live() call
    // after enabling again clears it.
    reset_pending_ = true;
}

AnimatorRuntime* Animator::live() const {
    // The runtime's own advance() is on the stack here, so replacing it would destroy an object in
    // use.
    if (advancing_) return runtime_.get();
    AnimatorControllerAsset* asset = controller_.get();
    if (asset == nullptr) {
        runtime_.reset();
        playing_.reset();
        return nullptr;
    }
    // A runtime built at revision 3 is replaced once the asset reports 4. The new one starts from
    // the controller's defaults, so parameters set earlier are lost.
    if (!runtime_ || !(playing_ == controller_) || !playing_ || playing_revision_ != asset->revision()) {
        runtime_ = std::make_unique<AnimatorRuntime>(asset->controller());
        playing_ = controller_;
        playing_revision_ = asset->revision();
        reset_pending_ = false;
    } else if (reset_pending_ && is_active_and_enabled()) {
        runtime_->reset();
        reset_pending_ = false;
    }
    // Pushed on each call, so a speed loaded from scene data arrives as well as one given to
    // set_speed().
    runtime_->set_playback_speed(speed_);
    return runtime_.get();
}

AnimatorRuntime* Animator::live_or_warn(std::string_view what, std::string_view name) const {
    AnimatorRuntime* r = live();
    if (r == nullptr) {
        log::warning("[Animator] '" + scene_object().name() + "': cannot set " + std::string(what) + " '" + std::string(name) +
                     "' without a controller");
    }
    return r;
}

bool Animator::has_controller() const { return controller_.is_alive(); }
AnimatorControllerAsset* Animator::controller() const { return controller_.get(); }

void Animator::set_controller(AnimatorControllerAsset* asset) {
    controller_ = Ref<AnimatorControllerAsset>(asset);
    // Dropping the runtime restarts playback even for the same asset. Within an advance it must
    // survive; a different asset is then picked up by the first live() afterwards, when playing_
    // no longer matches.
    if (!advancing_) {
        runtime_.reset();
        live();
    }
}

bool Animator::has_parameter(std::string_view name) const {
    const AnimatorRuntime* r = live();
    return r && r->has_parameter(name);
}
bool Animator::has_parameter(std::int32_t hash) const {
    const AnimatorRuntime* r = live();
    return r && r->has_parameter(hash);
}

namespace {
bool report(bool ok, const Animator& a, std::string_view what, std::string_view name) {
    if (!ok) log::warning("[Animator] '" + a.scene_object().name() + "': no " + std::string(what) + " parameter '" +
                          std::string(name) + "'");
    return ok;
}
}  // namespace

bool Animator::set_bool(std::string_view name, bool value) {
    AnimatorRuntime* r = live_or_warn("bool", name);
    // A null runtime was already logged by live_or_warn, so the short circuit keeps one failure to
    // one warning.
    return r && report(r->set_bool(name, value), *this, "bool", name);
}
bool Animator::set_trigger(std::string_view name) {
    AnimatorRuntime* r = live_or_warn("trigger", name);
    return r && report(r->set_trigger(name), *this, "trigger", name);
}
bool Animator::reset_trigger(std::string_view name) {
    AnimatorRuntime* r = live_or_warn("trigger", name);
    return r && report(r->reset_trigger(name), *this, "trigger", name);
}
bool Animator::set_float(std::string_view name, float value) {
    AnimatorRuntime* r = live_or_warn("float", name);
    return r && report(r->set_float(name, value), *this, "float", name);
}
bool Animator::set_int(std::string_view name, int value) {
    AnimatorRuntime* r = live_or_warn("int", name);
    return r && report(r->set_int(name, value), *this, "int", name);
}

bool Animator::get_bool(std::string_view name) const {
    const AnimatorRuntime* r = live();
    return r && r->get_bool(name);
}
bool Animator::is_trigger_set(std::string_view name) const {
    const AnimatorRuntime* r = live();
    return r && r->is_trigger_set(name);
}
float Animator::get_float(std::string_view name) const {
    const AnimatorRuntime* r = live();
    return r ? r->get_float(name) : 0.0f;
}
int Animator::get_int(std::string_view name) const {
    const AnimatorRuntime* r = live();
    return r ? r->get_int(name) : 0;
}

void Animator::set_speed(float speed) {
    // The finite test comes first because std::max would pass NaN through. So -2, NaN and infinity
    // all become 0, while 1.5 is kept.
    speed_ = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
    if (runtime_) runtime_->set_playback_speed(speed_);
}

std::string_view Animator::current_state_name() const {
    const AnimatorRuntime* r = live();
    return r ? r->current_state_name() : std::string_view();
}
bool Animator::is_in_state(std::string_view name) const {
    const AnimatorRuntime* r = live();
    return r && r->is_in_state(name);
}
float Animator::clip_time() const {
    const AnimatorRuntime* r = live();
    return r ? r->clip_time() : 0.0f;
}

void Animator::advance(float dt) {
    AnimatorRuntime* r = live();
    if (r == nullptr) return;
    advancing_ = true;
    // Clears the flag even when a handler throws; left set, it would stop live() from ever
    // rebuilding or resetting the runtime.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{advancing_};
    r->advance(dt, sink_);
}

void AnimatorSystem::library_update(float dt) {
    // Event handlers run inside this walk, so animators may be added or removed before it
    // finishes.
    animators_.walk([dt](Animator& a) { a.advance(dt); });
}

}  // namespace eng::anim
