#pragma once
/// The camera brain moves a real camera (`render::Camera`) to show the live virtual camera of
/// highest priority. When another camera becomes the one to show, the brain blends from what the
/// camera showed at that moment to the new camera's shot over an authored time and ease (a time of
/// 0 cuts). Events: `on_live_camera_changed(incoming, outgoing)` when the camera to show changes
/// (either may be null), then `on_blend_finished(camera)` when the view rests on it (at the end of
/// the blend, or in the same frame after a cut), once the real camera shows it.
///
/// The camera it moves is the one on its own object, or else the main camera (`Camera::main()`),
/// so the window draws it unchanged. It runs once per frame after every hook and library update
/// of the frame (the world's render phase), following the virtual cameras' own updates.
#include <vector>

#include "engine/camera/shot.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/event/event.h"
#include "engine/tween/ease.h"

namespace eng::render {
class Camera;
}

namespace eng::camera {

/// How one camera blends into another. A negative time is refused when a file is read.
struct Blend {
    /// Seconds of game time; 0 cuts.
    float time = 1.0f;
    tween::EaseKind ease = tween::EaseKind::in_out_cubic;
};

/// A blend for one pair of cameras; an unset end matches any camera.
struct CustomBlend {
    Ref<VirtualCamera> from;
    Ref<VirtualCamera> to;
    Blend blend;
};

class CameraBrain : public Component {
public:
    /// Used when no custom blend matches.
    Blend default_blend;
    /// Searched in order; the first entry matching (outgoing, incoming) wins.
    std::vector<CustomBlend> custom_blends;

    /// Raised with (incoming, outgoing) when the camera to show changes.
    Event<VirtualCamera*, VirtualCamera*> on_live_camera_changed;
    /// Raised when the view comes to rest on a camera.
    Event<VirtualCamera*> on_blend_finished;

    /// The camera being shown (or blended to), or null.
    VirtualCamera* live_camera() const { return live_.get(); }
    bool is_blending() const { return blending_; }
    /// Linear progress of the blend in [0, 1] (1 when not blending).
    float blend_progress() const;
    /// The blend in use (for the blend running now, or the last one).
    const Blend& active_blend() const { return blend_; }
    /// What the brain last put on its camera.
    const Shot& output() const { return output_; }
    /// The real camera it moves: its own object's camera, else the main camera; may be null.
    render::Camera* output_camera() const;
    /// The blend from `outgoing` to `incoming` (custom, else default).
    const Blend& blend_between(const VirtualCamera* outgoing, const VirtualCamera* incoming) const;

    /// Chooses the camera to show, advances the blend by `dt` and moves the real camera (the camera
    /// system calls this once per frame).
    void update(float dt);

    void on_enable() override;
    void on_disable() override;

private:
    VirtualCamera* choose() const;
    void show(VirtualCamera* incoming);

    Ref<VirtualCamera> live_;
    Blend blend_;
    Shot from_;
    Shot output_;
    float elapsed_ = 0.0f;
    bool blending_ = false;
    bool settled_ = false;  // the view came to rest this frame: on_blend_finished is due
    bool has_output_ = false;
};

}  // namespace eng::camera
