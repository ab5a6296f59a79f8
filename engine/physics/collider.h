#pragma once
/// Collider components: a sphere, box or capsule on a scene object, solid or trigger, placed by the
/// object's transform (position, rotation, lossy scale) and its layer. Trigger contacts reach the
/// components of both objects through `on_trigger_enter/stay/exit(other)`. A collider belongs to
/// the `Body` on its object or nearest ancestor, if any; without one it is static (or moved by
/// whoever moves its transform). Disabling or destroying a collider ends its contacts without exits.
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/physics/ids.h"
#include "engine/physics/shape.h"

namespace eng {

class Body;

class Collider : public Component {
  public:
    /// Centre of the shape in the object's local space.
    glm::vec3 center{0.0f};
    /// A trigger reports contacts and never pushes nor is pushed.
    bool trigger = false;

    bool is_trigger() const { return trigger; }
    void set_trigger(bool on);
    /// The world-space box around the shape as last placed (zero box when not in the world).
    Bounds bounds() const;
    /// The body this collider moves with, or nullptr.
    Body* attached_body() const;
    physics::ColliderId physics_id() const { return id_; }

    /// The shape in the object's local frame (before scale).
    virtual physics::Shape local_shape() const = 0;

    void on_enable() override;
    void on_disable() override;

  private:
    friend class PhysicsSystem;
    physics::ColliderId id_;
    std::size_t system_index_ = 0;  // place in the system's list
    // What the world was last given: shape, layer and trigger flag; the transform's change count
    // when the pose was placed; the object's component count when its stay listeners were counted.
    physics::Shape placed_shape_;
    int placed_layer_ = 0;
    bool placed_trigger_ = false;
    std::uint32_t placed_changes_ = 0;
    std::size_t placed_components_ = 0;
    // The body the pose was last taken relative to (null id: none), its transform, change count
    // and scale then, and how the pose was found: from world poses, or from the collider's own
    // transform being the body's, or from its local pose right below the body's. In the last two
    // the pose depends only on local values and the body's scale, not on where the body is.
    enum class Frame : std::uint8_t { world, body, below_body };
    physics::BodyId placed_body_;
    const Transform* placed_body_transform_ = nullptr;
    std::uint32_t placed_body_changes_ = 0;
    glm::vec3 placed_body_scale_{1.0f};
    Frame placed_frame_ = Frame::world;
    std::uint32_t placed_local_changes_ = 0;
    std::uint64_t placed_attachments_ = 0;  // the system's count of body changes then
};

class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;
    physics::Shape local_shape() const override { return physics::Sphere{center, radius}; }
};

class BoxCollider final : public Collider {
  public:
    glm::vec3 size{1.0f};
    physics::Shape local_shape() const override { return physics::Box{center, size * 0.5f}; }
};

class CapsuleCollider final : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;
    physics::Shape local_shape() const override {
        return physics::Capsule{center, radius, height,
                                static_cast<physics::Axis>(direction < 0 || direction > 2 ? 1 : direction)};
    }
};

}  // namespace eng
