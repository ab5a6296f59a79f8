#pragma once
/// The navigation of one world: the navigation mesh built from the enabled `NavSurface` and
/// `NavObstacle` components, and the `PathAgent` components walking on it.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace eng::nav {

class NavBoxComponent;
class NavWorld;
class PathAgent;

/// Owns the world's `NavWorld` (reach it with `World::current().system<NavigationSystem>()`).
///
/// Once per frame, in the library update (after the other systems of order 0: tweens and spline
/// followers have moved their objects by then):
///   1. boxes whose objects moved, or whose center or size changed, are placed anew;
///   2. before the first build: when walkable ground exists, the whole mesh is built and every
///      waiting agent is placed; after it: when the geometry changed, only the touched tiles are
///      rebuilt (`rebuild_changed`), and agents on them plan again;
///   3. every enabled agent moves once, with the frame's game time.
///
/// The mesh settings are fixed at the first build: the base settings (`set_mesh_settings`,
/// defaults otherwise) refined by the values the enabled surfaces give (see `NavSurface`).
class NavigationSystem final : public System {
  public:
    NavigationSystem();
    ~NavigationSystem() override;

    /// Base build settings of the mesh. Taken at the first build; afterwards ignored with a warning.
    void set_mesh_settings(const NavMeshSettings& settings);
    /// The settings of the built mesh; before the first build, the base settings.
    const NavMeshSettings& mesh_settings() const;

    /// The boxes the mesh is built from (edits are taken up at the next frame).
    NavGeometry& geometry();
    /// Builds the whole mesh now from the current boxes (the first build, or a full rebuild) and
    /// places the agents waiting for it. False, with an error log, when the build failed.
    bool build_now();
    /// True once the mesh was built.
    bool built() const { return world_ != nullptr; }
    /// The mesh, for queries; null before the first build.
    const NavMesh* mesh() const;
    /// The navigation service; null before the first build.
    NavWorld* nav_world() { return world_.get(); }

    /// What the last per-frame rebuild rebuilt (nullopt before any; a whole build reports every tile).
    const std::optional<TileChange>& last_rebuild() const { return last_rebuild_; }
    /// Created `PathAgent` components (enabled or not).
    std::size_t agent_count() const { return agents_.size(); }

    void library_update(float dt) override;
    int order() const override { return 10; }

  private:
    friend class NavBoxComponent;
    friend class PathAgent;

    void add_box(NavBoxComponent& box);
    void remove_box(NavBoxComponent& box);
    void add_agent(PathAgent& agent);
    void remove_agent(PathAgent& agent);

    void refresh_boxes();
    NavMeshSettings settings_for_build() const;
    void warn_ignored_hints(const NavBoxComponent& box) const;

    NavMeshSettings base_settings_;
    NavGeometry pending_geometry_;  // the boxes until the first build moves them into the mesh
    std::unique_ptr<NavWorld> world_;
    std::vector<NavBoxComponent*> boxes_;  // enabled boxes, in the order they were enabled
    std::vector<PathAgent*> agents_;       // created agents; each knows its index
    std::optional<TileChange> last_rebuild_;
};

}  // namespace eng::nav
