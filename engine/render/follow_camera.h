#pragma once
/// A camera rig that keeps its object at a fixed world offset from a target (above and behind it),
/// easing towards the wanted place instead of jumping, and facing the target from there.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng::render {

/// Follows `target` each frame after every other frame hook (`on_late_frame`), so the target has
/// already moved. The wanted position is `target position + offset` (world axes: the view does not
/// turn with the target). Each frame the object moves the fraction 1 − exp(−dt / smooth_time) of the
/// remaining way there (dt: game time, so a paused game holds the camera still); a smooth time of 0
/// or less snaps. With `look_at_target` the object faces along `look_offset − offset` (from the
/// wanted place to the look point), so the view never turns or zooms while the target walks.
/// On its first frame the rig snaps to the wanted place. Without a live target it stays put.
class FollowCamera : public Component {
public:
    /// What to follow.
    Ref<SceneObject> target;
    /// World offset of the camera from the target: above (+Y) and behind (−Z) by default.
    glm::vec3 offset{0.0f, 9.0f, -7.0f};
    /// Time constant of the easing in seconds (how long it takes to cover ~63% of the gap).
    float smooth_time = 0.25f;
    /// Whether the rig also turns to face the target.
    bool look_at_target = true;
    /// Point looked at, relative to the target's position.
    glm::vec3 look_offset{0.0f, 1.0f, 0.0f};

    /// Where the rig wants to be now (its own position when there is no target).
    glm::vec3 wanted_position() const;
    /// Jumps to the wanted place and orientation at once.
    void snap();
    /// Moves `dt` seconds worth towards the wanted place (what each late frame does).
    void follow(float dt);

    void on_start() override { snap(); }
    void on_late_frame() override;

private:
    void face_target();
};

}  // namespace eng::render
