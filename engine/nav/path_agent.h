#pragma once
/// A component that walks its scene object over the navigation mesh towards a destination.
#include <cstddef>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/nav/agent.h"

namespace eng {
template <class T>
class Fields;
}

namespace eng::nav {

class NavWorld;
class NavigationSystem;

/// Authored fields: `speed` (m/s, default 3.5), `acceleration` (m/s², default 8), `angularSpeed`
/// (degrees/s, default 400). Negative or non-finite values are reported with the object's name and
/// replaced by the defaults.
///
/// Once per frame, in the library update of the world's `NavigationSystem`, an enabled agent on an
/// active object reads its object's world position (whoever moved it), adds its own step towards
/// its destination and turns the object's yaw towards its movement at `angular_speed`. It
/// accelerates to `speed`, brakes and stops exactly on the destination.
///
/// - A destination off the mesh is replaced by the nearest walkable point.
/// - Setting a destination within 2 cm of the current one keeps the motion as it is, so it may be
///   set every physics step.
/// - Disabled (the component, or its object inactive) it never touches the transform and forgets
///   its destination; `set_destination` is then ignored with a warning. Enabled again, it starts
///   from wherever its object stands, moved onto the nearest walkable point at the next update.
/// - At speed 0 it holds still and leaves the transform to whoever moves the object.
/// - Before the mesh's first build an enabled agent waits: its destination is kept and taken up
///   at the build.
class PathAgent : public Component {
  public:
    /// Top speed in m/s (≥ 0). Lowering it takes effect at once; 0 holds the agent in place. The
    /// setters below refuse negative or non-finite values with an error naming the object.
    float speed() const { return speed_; }
    void set_speed(float speed);
    /// Acceleration and braking in m/s² (≥ 0).
    float acceleration() const { return acceleration_; }
    void set_acceleration(float acceleration);
    /// Turning rate of the object's yaw towards its movement, degrees per second (≥ 0).
    float angular_speed() const { return angular_speed_; }
    void set_angular_speed(float degrees_per_second);

    /// Sends the agent towards `destination` (the nearest walkable point when off the mesh).
    /// Ignored with a warning while the agent is disabled.
    void set_destination(const glm::vec3& destination);
    /// The walkable point the agent heads for or last reached (before the mesh is built: the
    /// destination as given); the object's position when it has none.
    glm::vec3 destination() const;
    /// Forgets the destination and stands still where it is.
    void stop();

    /// True while the agent heads for a destination it has not reached.
    bool has_path() const;
    /// The agent's current velocity: its heading times its current speed (zero when standing).
    glm::vec3 velocity() const;
    /// The handle in the system's `NavWorld`; the default id before the mesh exists.
    AgentId agent_id() const { return id_; }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    /// Lists the authored fields for data files.
    static void describe_fields(Fields<PathAgent>& f);

  private:
    friend class NavigationSystem;
    static constexpr std::size_t no_slot = static_cast<std::size_t>(-1);

    AgentSettings settings() const { return {speed_, acceleration_, angular_speed_}; }
    NavWorld* world() const;
    /// Makes the agent in `world` (at the first build, or at creation once the mesh exists).
    void bind(NavWorld& world);
    /// One frame of motion: the object's pose in, the agent's step out.
    void update(NavWorld& world, float dt);
    bool usable(float value, const char* what) const;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angular_speed_ = 400.0f;
    NavigationSystem* system_ = nullptr;  // set at creation; systems outlive components
    AgentId id_;
    std::optional<glm::vec3> waiting_destination_;  // set before the mesh existed
    std::size_t slot_ = no_slot;                    // index in the system's agent list
};

}  // namespace eng::nav
