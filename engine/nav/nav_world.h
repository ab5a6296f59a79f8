#pragma once
/// The navigation service: one navigation mesh and the agents walking on it. Agents are addressed
/// by `AgentId`; the caller owns the objects and passes their pose in and out of `update_agent`
/// once per frame. Steady-state updates allocate nothing.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace eng::nav {

/// Tuning of the agent service.
struct NavWorldSettings {
    /// Agent slots reserved up front: creating up to this many agents allocates nothing.
    std::size_t agent_capacity = 512;
    /// A destination closer than this to the current one is ignored while the path is valid.
    float destination_epsilon = 0.02f;
    /// A move of the object by someone else larger than this makes the agent plan again from
    /// where the object now stands (smaller moves are simply walked on from).
    float displacement_tolerance = 0.1f;
};

/// A navigation mesh and its path agents.
///
/// Agents follow straight paths from the mesh: no avoidance between agents. Each moving agent
/// accelerates to its speed, brakes to stop exactly at its destination, and turns its facing
/// towards its movement at its angular speed. Agents on tiles that a rebuild changes plan again.
class NavWorld {
  public:
    explicit NavWorld(NavMeshSettings mesh_settings = {}, NavWorldSettings settings = {});
    ~NavWorld();
    NavWorld(NavWorld&&) noexcept;
    NavWorld& operator=(NavWorld&&) noexcept;

    // --- The mesh ---

    const NavMesh& mesh() const { return mesh_; }
    /// The geometry; edits take effect at `rebuild_changed` (or a build).
    NavGeometry& geometry() { return mesh_.geometry(); }
    /// Replaces the geometry and builds the whole mesh; every moving agent plans again.
    bool build(NavGeometry geometry);
    /// Builds the whole mesh from the current geometry; every moving agent plans again.
    bool build();
    /// Rebuilds the tiles `area` touches; agents whose position, destination or path lies on them
    /// plan again (destinations are projected anew, so new ground can make them reachable).
    std::optional<TileChange> rebuild_tiles(const Aabb& area);
    /// Rebuilds what the geometry's edits since the last build or rebuild touched.
    std::optional<TileChange> rebuild_changed();

    // --- Agents ---

    /// Creates a disabled agent; `set_enabled` places it. Invalid settings are replaced by the
    /// defaults with an error log.
    AgentId create_agent(const AgentSettings& settings = {});
    /// Creates an agent enabled at `position` (projected to the nearest walkable point).
    AgentId create_agent(const AgentSettings& settings, const glm::vec3& position);
    /// Destroys an agent; its id then refers to nothing. False, with a warning, for an unknown id.
    bool destroy_agent(AgentId id);
    /// True while `id` refers to a live agent.
    bool contains(AgentId id) const;
    /// Live agents.
    std::size_t agent_count() const { return live_; }

    /// Enables or disables an agent. Disabling forgets its destination, path and speed; a disabled
    /// agent never touches the pose. Enabling starts it from `current_position` projected to the
    /// nearest walkable point, which is returned and written into the pose at the next update
    /// (nullopt when disabling, or when no walkable point is near: the agent then waits where it is).
    /// Setting the state it already has changes nothing.
    std::optional<glm::vec3> set_enabled(AgentId id, bool enabled, const glm::vec3& current_position);
    bool is_enabled(AgentId id) const;

    /// Sends an enabled agent towards `destination`, replaced by the nearest walkable point when
    /// off the mesh. A destination within `destination_epsilon` of the current one keeps the
    /// current path and motion. Ignored with a warning on a disabled agent; with a warning, the
    /// agent stops when no walkable point is near. Returns whether the destination was taken.
    bool set_destination(AgentId id, const glm::vec3& destination);
    /// Forgets the destination and stands still at once.
    void stop(AgentId id);
    /// The walkable point the agent heads for (or last reached); nullopt without a destination.
    std::optional<glm::vec3> destination(AgentId id) const;

    /// Top speed (m/s, ≥ 0). A drop takes effect at once; 0 holds the agent in place.
    void set_speed(AgentId id, float speed);
    float speed(AgentId id) const;
    /// Acceleration and braking (m/s², ≥ 0).
    void set_acceleration(AgentId id, float acceleration);
    float acceleration(AgentId id) const;
    /// Turning rate of the facing (degrees/s, ≥ 0).
    void set_angular_speed(AgentId id, float degrees_per_second);
    float angular_speed(AgentId id) const;

    AgentStatus status(AgentId id) const;
    /// Current speed along the path (0 when standing).
    float current_speed(AgentId id) const;
    /// Current velocity (horizontal direction times current speed).
    glm::vec3 velocity(AgentId id) const;

    /// Advances one agent by `dt` seconds. `pose` holds the object's current pose, which may have
    /// been moved by someone else since the last update; the agent starts from it and adds only
    /// its own displacement and turning. A disabled agent, an agent with speed 0 and an agent with
    /// no destination leave the pose untouched (but for the placement right after enabling).
    void update_agent(AgentId id, float dt, AgentPose& pose);

    /// Path searches made so far (each plan and each continuation of a long path is one).
    std::uint64_t path_queries() const { return path_queries_; }

  private:
    struct Slot;
    Slot* find(AgentId id, const char* operation);
    const Slot* find(AgentId id, const char* operation) const;
    bool plan(Slot& slot, glm::vec3& position);
    void reset_motion(Slot& slot);
    void stop_with(Slot& slot, const char* why, const glm::vec3& where);
    void after_rebuild(const std::optional<Aabb>& area);
    AgentSettings checked(const AgentSettings& settings, AgentId id) const;

    NavMesh mesh_;
    NavWorldSettings settings_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    std::uint64_t path_queries_ = 0;
};

}  // namespace eng::nav
