#pragma once
/// A body makes its object's colliders move as one: dynamic bodies are moved by their velocity (and
/// gravity) and pushed out of solid colliders, kinematic ones follow their transform, characters
/// follow it too and are then kept out of the solids they collide with and apart from each other
/// (see `physics::BodyType::character`). After each physics step a dynamic body writes its resolved
/// position to its transform, and so does a character that was pushed; moving the transform from
/// outside teleports a dynamic body.
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/physics/definitions.h"
#include "engine/physics/ids.h"

namespace eng {

class Body final : public Component {
public:
    bool kinematic = false;
    /// Moved by its transform like a kinematic body and kept out of solids (wins over `kinematic`).
    bool character = false;
    bool use_gravity = true;
    bool freeze_x = false;
    bool freeze_y = false;
    bool freeze_z = false;

    glm::vec3 velocity() const;
    void set_velocity(const glm::vec3& v);
    bool is_kinematic() const { return kinematic; }
    void set_kinematic(bool on);
    /// The kind of body the fields ask for.
    physics::BodyType type() const {
        return character ? physics::BodyType::character
                         : kinematic ? physics::BodyType::kinematic : physics::BodyType::dynamic;
    }
    physics::BodyId physics_id() const { return id_; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsSystem;
    physics::BodyId id_;
    std::size_t system_index_ = 0;  // place in the system's list
    // The pose last given to or taken from the world, and the transform's change count then.
    glm::vec3 written_position_{0.0f};
    glm::quat written_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t written_changes_ = 0;
    // The settings last given to the world.
    physics::BodyType placed_type_ = physics::BodyType::dynamic;
    bool placed_gravity_ = true;
    std::uint8_t placed_freeze_ = 0;
};

}  // namespace eng
