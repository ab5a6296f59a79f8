#pragma once
/// Walkable ground carried by a scene object: a field, a floor tile, a ramp.
#include "engine/nav/nav_box_component.h"

namespace eng {
template <class T>
class Fields;
}

namespace eng::nav {

/// Mesh build values a surface may ask for. 0 means "not given": the mesh keeps its own value.
struct NavMeshHints {
    float agent_radius = 0.0f;     ///< clearance kept from edges and obstacles
    float agent_height = 0.0f;     ///< ground under a lower ceiling is not walkable
    float agent_max_climb = 0.0f;  ///< steps up to this high connect
    float agent_max_slope = 0.0f;  ///< degrees; steeper faces are not ground
};

/// A walkable box: its upward faces (flatter than the mesh's slope limit) are ground. Typically
/// the box's top is the floor and the box reaches a little below it.
///
/// Authored fields: `center`, `size` (object space), and the optional mesh values `agentRadius`,
/// `agentHeight`, `agentMaxClimb`, `agentMaxSlope` (0: not given). The navigation mesh is built
/// with each value given by the first surface enabled that gives it; a surface enabled later that
/// gives a different value is warned about and that value is ignored (a mesh keeps its settings).
class NavSurface : public NavBoxComponent {
  public:
    NavSurface() : NavBoxComponent(NavBoxKind::walkable) {}

    /// The mesh values this surface asks for (0: not given).
    NavMeshHints mesh_hints() const {
        return {agent_radius_, agent_height_, agent_max_climb_, agent_max_slope_};
    }
    /// Sets the mesh values asked for; they count only for a mesh not built yet.
    void set_mesh_hints(const NavMeshHints& hints);

    /// Reports authored mesh values that are negative or not finite (they are dropped).
    void on_create() override;

    /// Lists the authored fields for data files.
    static void describe_fields(Fields<NavSurface>& f);

  private:
    void drop_invalid_hints();

    float agent_radius_ = 0.0f;
    float agent_height_ = 0.0f;
    float agent_max_climb_ = 0.0f;
    float agent_max_slope_ = 0.0f;
};

}  // namespace eng::nav
