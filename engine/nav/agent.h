#pragma once
/// The small value types of path agents: their handle, their settings and the pose they move.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng::nav {

/// Handle of an agent in a `NavWorld`: a slot and the generation it was created in. A destroyed
/// agent's id never refers to a later agent. The default id refers to nothing.
struct AgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 only for the default id
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(AgentId, AgentId) = default;
};

/// How an agent moves. Speeds in metres per second, turning in degrees per second.
struct AgentSettings {
    float speed = 3.5f;            ///< top speed; 0 keeps the agent in place
    float acceleration = 8.0f;     ///< speeding up and braking to stop exactly at the destination
    float angular_speed = 400.0f;  ///< how fast the facing turns towards the movement
};

/// Where an object stands and where it faces (+Z forward, Y up). The caller passes the object's
/// current pose in; the agent adds its own displacement and turning.
struct AgentPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z: identity
};

/// What an agent is doing.
enum class AgentStatus : std::uint8_t {
    invalid,   ///< the id refers to no agent
    disabled,  ///< it neither moves nor touches the pose
    idle,      ///< enabled, with no destination left to reach
    moving,    ///< enabled and heading for its destination (also while its speed is 0)
};

}  // namespace eng::nav
