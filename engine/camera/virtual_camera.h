#pragma once
/// A virtual camera: a shot the camera brain may show. It places its own object: at its follow
/// target plus `follow_offset` (tracked through a dead zone and eased by `damping`), and turned
/// towards its look-at target plus `look_offset`. Without a follow target it stays where its object
/// is; without a look-at target it keeps its object's own rotation, so a follow camera holds its
/// authored pitch and yaw and never turns or zooms because the target walks. Following and looking
/// at the same object with the same tracking keeps one view direction as well.
///
/// It is live while enabled on an active object; the brain shows the live camera of highest
/// `priority` (ties: the one activated last). So a camera is switched on by activating its object
/// (or enabling it) or by raising its priority above the others.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/camera/shot.h"
#include "engine/core/component.h"

namespace eng::camera {

class VirtualCamera : public Component {
public:
    /// Higher wins among live cameras.
    int priority = 10;
    /// What to follow; unset: the camera stays where its object is.
    Ref<SceneObject> follow;
    /// What to look at; unset: the camera keeps its object's rotation.
    Ref<SceneObject> look_at;
    /// The camera's position relative to the followed point, in world axes.
    glm::vec3 follow_offset{0.0f, 9.0f, -7.0f};
    /// The looked-at point relative to the look-at target, in world axes.
    glm::vec3 look_offset{0.0f};
    /// Half-size, per world axis, of the box around the tracked point inside which a target moves
    /// without moving the camera (negative values count as their size).
    glm::vec3 dead_zone{0.0f};
    /// Time constant in seconds of the easing after a target that left the dead zone (game time:
    /// a paused game holds the view); 0 or less follows rigidly.
    float damping = 0.0f;
    /// When set, the followed point the camera is placed from is kept inside the world box
    /// [follow_min, follow_max] (per axis), so the view stops at the edge of what it frames while
    /// its target walks on.
    bool bound_follow = false;
    glm::vec3 follow_min{0.0f};
    glm::vec3 follow_max{0.0f};
    /// Full vertical opening angle in degrees.
    float field_of_view = 60.0f;

    /// The camera's shot: its object's world pose and its lens.
    Shot shot() const;
    /// Live: enabled, created and on an object active in hierarchy.
    bool is_live() const { return is_active_and_enabled(); }
    /// Increases with every activation (the tie-break between equal priorities).
    std::uint64_t activation() const { return activation_; }

    /// Puts the tracked points on the targets at once (no easing) and places the object.
    void snap();
    /// Tracks the targets for `dt` seconds and places the object (the camera system does this once
    /// per frame for every live camera, before the brains). A target that changed since the last
    /// update is snapped to unless the camera is being shown, where it is eased to.
    void update(float dt);

    void on_enable() override;
    void on_disable() override;

private:
    friend class CameraBrain;
    struct Track {
        glm::vec3 point{0.0f};
        const SceneObject* target = nullptr;
    };
    void track(Track& t, const SceneObject& target, float dt);
    void place();

    Track follow_track_, look_track_;
    std::uint64_t activation_ = 0;
    bool shown_ = false;
};

}  // namespace eng::camera
