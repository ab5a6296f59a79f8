/*
 * Holds the lists of enabled boxes and created agents and drives one `NavWorld` from them. Until
 * the first build, boxes are refreshed into `pending_geometry_` and agents have no id; `build_now`
 * then creates the world, moves the geometry into it and binds the waiting agents. From then on
 * `geometry()` leads to the world's own geometry, and a frame refreshes the boxes, rebuilds if the
 * geometry is dirty and then updates the agents.
 */
#include "engine/nav/navigation_system.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/nav/nav_box_component.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/path_agent.h"
#include "engine/platform/log.h"

namespace eng::nav {
namespace {

// The mesh settings a surface may ask for, with their authored names.
struct Hint {
    const char* field;
    float NavMeshHints::*hint;
    float NavMeshSettings::*setting;
};
// One row ties a hint to the setting it overrides. The build and the warnings both loop over this
// table, so a new hint needs only a new row.
constexpr Hint hints[] = {
    {"agentRadius", &NavMeshHints::agent_radius, &NavMeshSettings::agent_radius},
    {"agentHeight", &NavMeshHints::agent_height, &NavMeshSettings::agent_height},
    {"agentMaxClimb", &NavMeshHints::agent_max_climb, &NavMeshSettings::agent_max_climb},
    {"agentMaxSlope", &NavMeshHints::agent_max_slope, &NavMeshSettings::agent_max_slope},
};
constexpr std::size_t hint_count = std::size(hints);

}  // namespace

NavigationSystem::NavigationSystem() {
    boxes_.reserve(64);
    agents_.reserve(NavWorldSettings{}.agent_capacity);
}

// Defaulted here because `unique_ptr` needs the complete `NavWorld`, which the header only
// forward-declares.
NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::set_mesh_settings(const NavMeshSettings& settings) {
    if (world_) {
        log::warning(
            "[NavigationSystem] set_mesh_settings after the navigation mesh was built; ignored "
            "(a mesh keeps the settings of its first build)");
        return;
    }
    base_settings_ = settings;
}

const NavMeshSettings& NavigationSystem::mesh_settings() const {
    return world_ ? world_->mesh().settings() : base_settings_;
}

// Don't keep the reference across the first build: it would still point at `pending_geometry_`,
// which is emptied there.
NavGeometry& NavigationSystem::geometry() {
    return world_ ? world_->geometry() : pending_geometry_;
}

const NavMesh* NavigationSystem::mesh() const {
    return world_ ? &world_->mesh() : nullptr;
}

NavMeshSettings NavigationSystem::settings_for_build() const {
    NavMeshSettings settings = base_settings_;
    const NavSurface* source[hint_count] = {};
    for (const NavBoxComponent* box : boxes_) {
        const auto* surface = dynamic_cast<const NavSurface*>(box);
        if (!surface) continue;
        const NavMeshHints given = surface->mesh_hints();
        for (std::size_t i = 0; i < hint_count; ++i) {
            const float value = given.*hints[i].hint;
            if (value <= 0.0f) continue;
            // A null source means the field still has its base value, so zero or negative hints,
            // skipped above, leave it open for a later surface.
            if (!source[i]) {
                settings.*hints[i].setting = value;
                source[i] = surface;
            } else if (value != settings.*hints[i].setting) {
                log::warning(fmt::format(
                    "[NavSurface] '{}': {} {} ignored: the navigation mesh takes {} from '{}'",
                    surface->name(), hints[i].field, value, settings.*hints[i].setting, source[i]->name()));
            }
        }
    }
    return settings;
}

// Reads `world_` unchecked, so call it only once the world exists.
void NavigationSystem::warn_ignored_hints(const NavBoxComponent& box) const {
    const auto* surface = dynamic_cast<const NavSurface*>(&box);
    if (!surface) return;
    const NavMeshHints given = surface->mesh_hints();
    const NavMeshSettings& built = world_->mesh().settings();
    for (const Hint& h : hints) {
        const float value = given.*h.hint;
        if (value > 0.0f && value != built.*h.setting)
            log::warning(
                fmt::format("[NavSurface] '{}': {} {} ignored: the navigation mesh was built with {}",
                            surface->name(), h.field, value, built.*h.setting));
    }
}

// --- Components ---

void NavigationSystem::add_box(NavBoxComponent& box) {
    boxes_.push_back(&box);
    box.refresh(geometry());
    if (world_) warn_ignored_hints(box);
}

void NavigationSystem::remove_box(NavBoxComponent& box) {
    // Erasing keeps the remaining boxes in enabling order, which decides whose hints win.
    const auto it = std::find(boxes_.begin(), boxes_.end(), &box);
    if (it != boxes_.end()) boxes_.erase(it);
    box.withdraw(geometry());
}

void NavigationSystem::add_agent(PathAgent& agent) {
    agent.slot_ = agents_.size();
    agents_.push_back(&agent);
    if (world_) agent.bind(*world_);
}

void NavigationSystem::remove_agent(PathAgent& agent) {
    const std::size_t slot = agent.slot_;
    // An agent that was already removed holds `no_slot`, which fails the range check, so a second
    // call does nothing.
    if (slot >= agents_.size() || agents_[slot] != &agent) return;
    // The last agent fills the gap: removing A from [A, B, C] leaves [C, B] with C's slot set to
    // 0. When the agent is itself the last, these lines rewrite its own slot, so `no_slot` must be
    // assigned after them.
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = slot;
    agents_.pop_back();
    agent.slot_ = PathAgent::no_slot;
    if (world_ && agent.id_) world_->destroy_agent(agent.id_);
    agent.id_ = {};
}

// --- Frames ---

void NavigationSystem::refresh_boxes() {
    NavGeometry& g = geometry();
    for (NavBoxComponent* box : boxes_)
        box->refresh(g);
}

bool NavigationSystem::build_now() {
    refresh_boxes();
    bool ok = false;
    if (!world_) {
        // The hints are read only here, so surfaces enabled later can't change the settings.
        world_ = std::make_unique<NavWorld>(settings_for_build());
        ok = world_->build(std::move(pending_geometry_));
        pending_geometry_ = NavGeometry{};
        // Binding waits until after the build because it places agents on the mesh and hands over
        // their kept destinations.
        for (PathAgent* agent : agents_)
            agent->bind(*world_);
    } else {
        ok = world_->build();
    }
    // Starts empty so that the first box sets the area, rather than being merged with a default
    // `Aabb`.
    std::optional<Aabb> area;
    for (const NavBoxEntry& e : world_->geometry().boxes())
        area = area ? area->merged(e.box.bounds()) : e.box.bounds();
    last_rebuild_ = TileChange{area.value_or(Aabb{}), world_->mesh().tile_count(), 0};
    return ok;
}

void NavigationSystem::library_update(float dt) {
    // Must come before the dirty check, so that boxes moved this frame are rebuilt before agents
    // walk.
    refresh_boxes();
    if (!world_) {
        if (!pending_geometry_.walkable_bounds()) return;  // nothing to walk on yet
        build_now();
    } else if (world_->geometry().dirty()) {
        if (auto change = world_->rebuild_changed()) last_rebuild_ = change;
    }
    NavWorld& world = *world_;
    for (std::size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->update(world, dt);
}

}  // namespace eng::nav
