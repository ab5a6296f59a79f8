/*
 * Exposes the walkable box and its four optional mesh values to data files, and keeps those values
 * valid. Authored values are checked in `on_create` and values from code in `set_mesh_hints`, both
 * through one routine that logs a bad value and resets it to 0, meaning not given.
 */
#include "engine/nav/nav_surface.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/data/fields.h"
#include "engine/platform/log.h"

WK_COMPONENT(eng::nav::NavSurface, "Engine.Nav.NavSurface") {
    eng::nav::NavSurface::describe_fields(f);
}

namespace eng::nav {

void NavSurface::describe_fields(Fields<NavSurface>& f) {
    f.field("center", &NavSurface::center_);
    f.field("size", &NavSurface::size_);
    f.field("agentRadius", &NavSurface::agent_radius_);
    f.field("agentHeight", &NavSurface::agent_height_);
    f.field("agentMaxClimb", &NavSurface::agent_max_climb_);
    f.field("agentMaxSlope", &NavSurface::agent_max_slope_);
}

void NavSurface::set_mesh_hints(const NavMeshHints& hints) {
    agent_radius_ = hints.agent_radius;
    agent_height_ = hints.agent_height;
    agent_max_climb_ = hints.agent_max_climb;
    agent_max_slope_ = hints.agent_max_slope;
    drop_invalid_hints();
}

void NavSurface::on_create() {
    drop_invalid_hints();
}

void NavSurface::drop_invalid_hints() {
    auto check = [this](float& value, const char* field) {
        if (std::isfinite(value) && value >= 0.0f) return;
        log::error(
            fmt::format("[NavSurface] '{}': {} must be a number not below 0 (got {}); the mesh keeps "
                        "its own value",
                        name(), field, value));
        value = 0.0f;
    };
    check(agent_radius_, "agentRadius");
    check(agent_height_, "agentHeight");
    check(agent_max_climb_, "agentMaxClimb");
    check(agent_max_slope_, "agentMaxSlope");
}

}  // namespace eng::nav
