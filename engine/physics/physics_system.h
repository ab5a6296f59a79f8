#pragma once
/// The world's physics: one `physics::PhysicsWorld`, kept in step with the collider and body
/// components. Each physics step (after the components' own physics hooks):
///   1. bodies and colliders whose transforms changed since they were last placed take their poses
///      from them (kinematic and character bodies move, a dynamic body whose transform was moved
///      from outside is teleported); layers, trigger flags, shapes and body settings are compared
///      and passed on when they changed;
///   2. the world steps;
///   3. dynamic bodies, and characters that were pushed, write their positions back to their
///      transforms;
///   4. trigger contacts are dispatched: exits, then enters, then stays, each to the components of
///      the trigger's object (with the other collider) and of the other object (with the trigger).
///      Stays are made only for colliders on whose object (or the other's) a component has a stay hook.
/// Callbacks may move, create and destroy objects; a collider destroyed meanwhile gets no further
/// callback of that step.
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/physics/ids.h"
#include "engine/physics/layer_table.h"

namespace eng {

class Collider;
class Body;
namespace physics {
class PhysicsWorld;
}

/// A ray cast's hit, with the collider component.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsSystem final : public System {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The system of the current world.
    static PhysicsSystem& get() { return World::current().system<PhysicsSystem>(); }

    void physics_step(float dt) override;

    physics::PhysicsWorld& world() { return *world_; }
    /// Layers and their collision matrix, taken from the project settings when the system starts.
    const physics::LayerTable& layers() const;
    /// The mask of every layer.
    static constexpr physics::LayerMask all_layers = ~physics::LayerMask{0};

    /// Replaces `out` with the enabled colliders overlapping the sphere (or box) on the layers of
    /// `mask`, triggers only when `include_triggers`, in creation order.
    void overlap_sphere(const glm::vec3& center, float radius, physics::LayerMask mask, bool include_triggers,
                        std::vector<Collider*>& out);
    void overlap_box(const glm::vec3& center, const glm::vec3& half_extents, const glm::quat& rotation,
                     physics::LayerMask mask, bool include_triggers, std::vector<Collider*>& out);
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                      physics::LayerMask mask = all_layers, bool include_triggers = false);

    /// Places every collider and body at its transform now (done before every step anyway).
    void sync_transforms();

    // Component registration (called by the components).
    void add(Collider& c);
    void remove(Collider& c);
    void add(Body& b);
    void remove(Body& b);

  private:
    void place(Collider& c);
    bool needs_placing(Collider& c) const;
    void sync_body(Body& b);
    void dispatch();
    std::unique_ptr<physics::PhysicsWorld> world_;
    // Every collider and body in the world; each knows its index (removal swaps the last one in).
    std::vector<Collider*> colliders_;
    std::vector<Body*> bodies_;
    std::vector<physics::ColliderId> scratch_ids_;
    // Grows whenever a body is created or destroyed: the only times colliders change bodies.
    std::uint64_t attachments_ = 0;
};

}  // namespace eng
