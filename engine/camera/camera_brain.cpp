/*
 * Picks the virtual camera to show each frame, blends the view towards its shot and writes the
 * result to a real camera. update drives it all: choose finds the winner, show sets up the switch,
 * and the blend state then carries over from frame to frame in from_, elapsed_ and blend_. output_
 * holds the last view and is the starting point of the next blend.
 */
#include "engine/camera/camera_brain.h"

#include <cmath>
#include <string>

#include "engine/camera/camera_system.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"

namespace eng {

/// A blend read from a file: its fields, then a check of the time.
template <>
struct Codec<camera::Blend, void> : FieldCodec {
    std::string label() const override { return "Blend"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        detail::read_fields(type_info_of<camera::Blend>(), v, j, ctx);
        const camera::Blend& b = *static_cast<camera::Blend*>(v);
        if (b.time < 0.0f) {
            PathScope scope(ctx, "time");
            ctx.fail("a blend time cannot be negative (found " + std::to_string(b.time) + "); 0 cuts");
        }
        // A Blend stores only the kind of ease and has no curve to go with it.
        if (b.ease == tween::EaseKind::curve) {
            PathScope scope(ctx, "ease");
            ctx.fail("a blend's ease is one of the built-in shapes, not 'curve'");
        }
    }
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<camera::Blend*>(dst) = *static_cast<const camera::Blend*>(src);
    }
};

}  // namespace eng

namespace eng::camera {

float CameraBrain::blend_progress() const {
    if (!blending_ || blend_.time <= 0.0f) return 1.0f;
    // Capped at 1: 0.5 s into a 2 s blend gives 0.25.
    return std::fmin(elapsed_ / blend_.time, 1.0f);
}

render::Camera* CameraBrain::output_camera() const {
    if (auto* own = get_component<render::Camera>(); own && own->is_active_and_enabled()) return own;
    return render::Camera::main();
}

const Blend& CameraBrain::blend_between(const VirtualCamera* outgoing, const VirtualCamera* incoming) const {
    // An entry with both ends unset matches every pair and hides the entries after it.
    for (const CustomBlend& c : custom_blends)
        if ((!c.from || c.from.get() == outgoing) && (!c.to || c.to.get() == incoming)) return c.blend;
    return default_blend;
}

VirtualCamera* CameraBrain::choose() const {
    VirtualCamera* best = nullptr;
    if (auto* system = World::current().find_system<CameraSystem>())
        for (VirtualCamera* c : system->cameras())
            if (!best || c->priority > best->priority ||
                (c->priority == best->priority && c->activation() > best->activation()))
                best = c;
    return best;
}

void CameraBrain::show(VirtualCamera* incoming) {
    VirtualCamera* outgoing = live_.get();
    if (outgoing) outgoing->shown_ = false;
    live_ = Ref<VirtualCamera>(incoming);
    blending_ = false;
    if (incoming) {
        incoming->shown_ = true;
        // The first camera ever shown is cut to: there is no view yet to blend from.
        blend_ = has_output_ ? blend_between(outgoing, incoming) : Blend{0.0f, blend_.ease};
        blending_ = blend_.time > 0.0f;
        // Starting from the last output, not from the outgoing camera's shot, keeps a switch in
        // the middle of a blend free of jumps.
        from_ = output_;
        elapsed_ = 0.0f;
    }
    // After a cut this makes the same update raise on_blend_finished, once the real camera has
    // moved.
    settled_ = incoming && !blending_;
    on_live_camera_changed.raise(incoming, outgoing);
}

void CameraBrain::update(float dt) {
    VirtualCamera* wanted = choose();
    const bool switched = wanted != live_.get();
    if (switched) show(wanted);
    // Read again because show has replaced live_ and run listeners. When it is null, the real
    // camera stays where it was.
    VirtualCamera* live = live_.get();
    if (!live) return;
    // Taken anew each frame, so the blend lands on a camera that is itself moving.
    const Shot target = live->shot();
    if (blending_) {
        // The frame of the switch shows where the view was; the blend ends `time` seconds later.
        if (!switched && dt > 0.0f) elapsed_ += dt;
        // With a time of 1 and a dt of 0.25, the switch frame has elapsed 0 and the fourth frame
        // after it finishes the blend.
        if (elapsed_ >= blend_.time) {
            blending_ = false;
            settled_ = true;
            output_ = target;
        } else {
            output_ = blend(from_, target, tween::ease(blend_.ease, elapsed_ / blend_.time));
        }
    } else {
        output_ = target;
    }
    has_output_ = true;
    if (render::Camera* cam = output_camera()) {
        cam->transform().set_position(output_.position);
        cam->transform().set_rotation(output_.rotation);
        cam->field_of_view = output_.field_of_view;
    }
    if (settled_) {
        // Cleared before raising, so a listener that calls update does not raise the same event
        // twice.
        settled_ = false;
        on_blend_finished.raise(live);
    }
}

void CameraBrain::on_enable() { World::current().system<CameraSystem>().add(*this); }

void CameraBrain::on_disable() {
    if (auto* system = World::current().find_system<CameraSystem>()) system->remove(*this);
    if (VirtualCamera* live = live_.get()) live->shown_ = false;
    // output_ and has_output_ are kept, so a brain enabled again blends from its last view instead
    // of cutting. The outgoing camera is then null, which only custom blends with an unset `from`
    // match.
    live_ = {};
    blending_ = false;
}

}  // namespace eng::camera

WK_RECORD(eng::camera::Blend, "Engine.Camera.Blend") {
    f.field("time", &eng::camera::Blend::time);
    f.field("ease", &eng::camera::Blend::ease);
}

WK_RECORD(eng::camera::CustomBlend, "Engine.Camera.CustomBlend") {
    f.field("from", &eng::camera::CustomBlend::from);
    f.field("to", &eng::camera::CustomBlend::to);
    f.field("blend", &eng::camera::CustomBlend::blend);
}

WK_COMPONENT(eng::camera::CameraBrain, "Engine.Camera.CameraBrain") {
    f.field("defaultBlend", &eng::camera::CameraBrain::default_blend);
    f.field("customBlends", &eng::camera::CameraBrain::custom_blends);
}
