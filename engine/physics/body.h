#pragma once
/// A body makes its object's colliders move as one: dynamic bodies are moved by their velocity (and
/// gravity) and pushed out of solid colliders, kinematic ones follow their transform. After each
/// physics step a dynamic body writes its resolved position to its transform; moving the transform
/// from outside teleports the body.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/ids.h"

namespace eng {

class Body final : public Component {
public:
    bool kinematic = false;
    bool use_gravity = true;
    bool freeze_x = false;
    bool freeze_y = false;
    bool freeze_z = false;

    glm::vec3 velocity() const;
    void set_velocity(const glm::vec3& v);
    bool is_kinematic() const { return kinematic; }
    void set_kinematic(bool on);
    physics::BodyId physics_id() const { return id_; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsSystem;
    physics::BodyId id_;
    glm::vec3 written_position_{0.0f};
    glm::quat written_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace eng
