#pragma once
/// The settings a physics world, a collider and a body are created from, with their defaults, and
/// the result of a ray cast.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ids.h"
#include "engine/physics/shape.h"

namespace eng::physics {

/// How a world finds the pairs of colliders that may touch.
enum class Broadphase : std::uint8_t {
    grid,       ///< Uniform grids over the ground plane (X/Z) with incremental pair tracking.
    all_pairs,  ///< Every collider against every trigger, every step: the reference for tests.
};

/// Settings of a `PhysicsWorld`.
struct WorldDef {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< Acceleration of dynamic bodies that use gravity.
    float cell_size = 4.0f;                 ///< Edge of a grid cell on X and Z, > 0 (about the size of a typical trigger).
    Broadphase broadphase = Broadphase::grid;
    int solver_iterations = 4;              ///< Push-out passes per sub-step of a dynamic body, >= 1.
};

/// Whether a body is moved by the world or follows poses set from outside.
enum class BodyType : std::uint8_t {
    dynamic,    ///< Integrated from its velocity (and gravity) and pushed out of solid colliders.
    kinematic,  ///< Follows the target given by `PhysicsWorld::move_kinematic`; never pushed.
    /// Follows its target like a kinematic body, then is pushed across the ground plane (X/Z) out
    /// of the solid colliders its solids collide with: fully out of those on no character, half
    /// way out of another character's (which moves the other half), the way characters moved by
    /// a controller keep apart. Pushes no dynamic body and is no obstacle to one.
    character,
};

/// Settings of a body. A body has no shape of its own: colliders attached to it move with it.
struct BodyDef {
    BodyType type = BodyType::dynamic;
    glm::vec3 position{0.0f};                     ///< World position.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};   ///< World rotation; the world never rotates a body itself.
    glm::vec3 velocity{0.0f};                     ///< Linear velocity in units per second.
    bool use_gravity = true;                      ///< Whether gravity accelerates a dynamic body.
    bool freeze_x = false;                        ///< The world never changes the body's X (nor its X velocity).
    bool freeze_y = false;                        ///< The world never changes the body's Y (nor its Y velocity).
    bool freeze_z = false;                        ///< The world never changes the body's Z (nor its Z velocity).
    std::uint64_t user_data = 0;                  ///< Free for the owner; never read by the world.
};

/// Settings of a collider.
struct ColliderDef {
    Shape shape = Sphere{};
    Pose pose;                    ///< World pose; the pose relative to the body when `body` is set.
    bool is_trigger = false;      ///< A trigger reports contacts and never pushes nor is pushed.
    bool enabled = true;          ///< A disabled collider touches nothing and is found by no query.
    bool stays = true;            ///< Its contacts raise stays (a pair does when either side wants them).
    int layer = 0;                ///< Layer index in [0, 32).
    BodyId body;                  ///< The body it belongs to, or none (a free collider).
    std::uint64_t user_data = 0;  ///< Free for the owner; copied into contact events.
};

/// The closest collider a ray cast hit.
struct RaycastHit {
    ColliderId collider;     ///< The collider hit.
    glm::vec3 point{0.0f};   ///< World point where the ray enters it.
    glm::vec3 normal{0.0f};  ///< Unit surface normal there, facing the ray's origin side.
    float distance = 0.0f;   ///< Distance from the origin along the (normalised) direction.
};

}  // namespace eng::physics
