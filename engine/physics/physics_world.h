#pragma once
/// The physics world: colliders (spheres, boxes, capsules; solid or trigger) on 32 layers, dynamic
/// and kinematic bodies, a fixed step that moves bodies and finds trigger contacts, and overlap and
/// ray queries. Deterministic: the same calls in the same order give the same results, bit for bit,
/// in either broadphase mode.
///
/// One step: dynamic bodies integrate and are pushed out of solid colliders that are on no dynamic
/// or character body; kinematic and character bodies move to their targets; characters are pushed
/// apart and out of the solids they overlap; then the trigger contacts are updated and the step's
/// events are collected (see `contact_events`). Between steps anything may change.
///
/// Not thread-safe. Operations on an id that is null or no longer valid do nothing and getters
/// return defaults; invalid settings are refused with a logged error that names the problem.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/contact_event.h"
#include "engine/physics/definitions.h"
#include "engine/physics/ids.h"
#include "engine/physics/layer_table.h"
#include "engine/physics/shape.h"

namespace eng::physics {

struct WorldState;

/// A physics world. See the file comment for the step and the guarantees.
class PhysicsWorld {
public:
    /// A world with the given settings; a bad setting is replaced by its default with a logged error.
    explicit PhysicsWorld(const WorldDef& def = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // -- World -----------------------------------------------------------------------------------

    /// The layer names and collision matrix; changes take effect at the next step.
    LayerTable& layers();
    const LayerTable& layers() const;
    void set_gravity(const glm::vec3& gravity);
    glm::vec3 gravity() const;
    Broadphase broadphase() const;

    /// Advances the world by `dt` seconds (> 0) and replaces the contact events. A bad `dt` is
    /// refused with a logged error and changes nothing.
    void step(float dt);
    /// The events of the last step, in this order: all exits, then all enters, then all stays; within
    /// each group by the trigger's creation order, then by the other collider's creation order. Valid
    /// until the next step, whatever is created, changed or destroyed meanwhile.
    std::span<const ContactEvent> contact_events() const;
    /// Number of trigger–collider pairs overlapping after the last step (the stays of that step).
    std::size_t contact_count() const;

    // -- Colliders -------------------------------------------------------------------------------

    /// Creates a collider; returns the null id (with a logged error) when the definition is invalid
    /// (bad shape or pose, layer out of range, body not valid).
    ColliderId create_collider(const ColliderDef& def);
    /// Destroys a collider. Its contacts end without exit events.
    void destroy_collider(ColliderId id);
    /// Whether `id` names a live collider of this world.
    bool is_valid(ColliderId id) const;

    /// Disabling ends the collider's contacts without exit events and hides it from queries;
    /// enabling it again starts new contacts (with enters) at the next step.
    void set_enabled(ColliderId id, bool enabled);
    bool is_enabled(ColliderId id) const;
    /// Turning a solid into a trigger or back ends its contacts without exit events, like disabling.
    void set_trigger(ColliderId id, bool is_trigger);
    bool is_trigger(ColliderId id) const;
    /// Moves the collider to another layer in [0, 32); contacts the new layer does not allow exit at
    /// the next step.
    void set_layer(ColliderId id, int layer);
    int layer(ColliderId id) const;
    void set_shape(ColliderId id, const Shape& shape);
    Shape shape(ColliderId id) const;
    /// Places the collider: its world pose, or its pose relative to its body when it has one. Setting
    /// the pose it already has costs a comparison and nothing else.
    void set_pose(ColliderId id, const Pose& pose);
    /// The pose last set (relative to the body when the collider has one).
    Pose pose(ColliderId id) const;
    /// The collider's pose in the world (its body's pose applied).
    Pose world_pose(ColliderId id) const;
    /// The world-space box around the collider's shape as last placed.
    Aabb bounds(ColliderId id) const;
    /// Whether the collider's contacts raise stays (they do by default). A pair raises its stays
    /// when either of its two colliders wants them; enters and exits are raised either way.
    void set_stays(ColliderId id, bool stays);
    bool stays(ColliderId id) const;
    void set_user_data(ColliderId id, std::uint64_t user_data);
    std::uint64_t user_data(ColliderId id) const;
    /// Attaches the collider to a body (or detaches it with the null id), keeping its world pose.
    void set_body(ColliderId id, BodyId body);
    BodyId body(ColliderId id) const;

    // -- Bodies ----------------------------------------------------------------------------------

    /// Creates a body; returns the null id (with a logged error) when the definition is invalid.
    BodyId create_body(const BodyDef& def);
    /// Destroys a body. Its colliders stay where they are, as free colliders.
    void destroy_body(BodyId id);
    bool is_valid(BodyId id) const;

    /// Places the body at once (a teleport, for either type); its colliders move with it.
    void set_body_pose(BodyId id, const glm::vec3& position, const glm::quat& rotation);
    /// The target of a kinematic or character body for the next step, reached in that step's body
    /// phase (a character is then pushed out of what it overlaps); its velocity then reads the
    /// motion over the step. Ignored for a dynamic body.
    void move_kinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation);
    /// The body's position: after a step, the resolved one.
    glm::vec3 position(BodyId id) const;
    glm::quat rotation(BodyId id) const;
    /// A dynamic body's velocity is integrated by the world; components on frozen axes read 0 after
    /// a step, and motion into a solid collider is removed when it is pushed out.
    void set_velocity(BodyId id, const glm::vec3& velocity);
    glm::vec3 velocity(BodyId id) const;
    void set_body_type(BodyId id, BodyType type);
    BodyType body_type(BodyId id) const;
    void set_use_gravity(BodyId id, bool use_gravity);
    bool use_gravity(BodyId id) const;
    /// Position constraints: the world never changes a frozen coordinate of the body.
    void set_freeze(BodyId id, bool freeze_x, bool freeze_y, bool freeze_z);
    void set_body_user_data(BodyId id, std::uint64_t user_data);
    std::uint64_t body_user_data(BodyId id) const;

    // -- Queries (enabled colliders as last placed) ------------------------------------------------

    /// Replaces `out` with the colliders overlapping the sphere whose layer is in `mask`, triggers
    /// only when `include_triggers`, in creation order. Allocates only when `out` must grow.
    void overlap_sphere(const glm::vec3& center, float radius, LayerMask mask, bool include_triggers,
                        std::vector<ColliderId>& out) const;
    /// The same for an oriented box.
    void overlap_box(const glm::vec3& center, const glm::vec3& half_extents, const glm::quat& rotation,
                     LayerMask mask, bool include_triggers, std::vector<ColliderId>& out) const;
    /// The nearest collider the ray enters within `max_distance` (ties: the earlier created).
    /// Colliders that contain the origin are not hit. `direction` need not be normalised.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float max_distance, LayerMask mask, bool include_triggers) const;

private:
    std::unique_ptr<WorldState> state_;
};

}  // namespace eng::physics
