#pragma once
/// A tiled navigation mesh built from a `NavGeometry`, with the queries agents need: nearest
/// walkable point, straight paths, walkability. Tiles are square columns on a fixed world grid,
/// so a change of the ground rebuilds only the tiles it touches.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/nav_geometry.h"

namespace eng::nav {

/// How regions are carved before polygons are traced. Watershed gives the best polygons and is
/// the slowest; monotone is the fastest but makes long thin polygons; layers suits tiled meshes
/// (nearly as fast as monotone, polygons nearly as good as watershed).
enum class Partition : std::uint8_t { watershed, monotone, layers };

/// Build parameters of a navigation mesh. Lengths are in world units (metres).
struct NavMeshSettings {
    float cell_size = 0.3f;         ///< horizontal voxel size
    float cell_height = 0.05f;      ///< vertical voxel size: the mesh lies within half of it of the ground
    float agent_radius = 0.4f;      ///< the walkable area keeps this far from edges and obstacles
    float agent_height = 2.0f;      ///< ground under a lower ceiling is not walkable
    float agent_max_climb = 0.4f;   ///< steps up to this high connect
    float agent_max_slope = 45.0f;  ///< degrees; steeper faces are not ground
    int tile_size = 64;             ///< tile width in cells (64 × 0.3 = 19.2 m)
    float max_edge_length = 12.0f;  ///< longest polygon edge along a border
    float max_simplification_error = 1.3f;  ///< contour deviation, in cells
    float min_region_size = 8.0f;           ///< islands smaller than this (cells, side) are dropped
    float merge_region_size = 20.0f;        ///< regions smaller than this (cells, side) merge into neighbours
    Partition partition = Partition::layers;
    glm::vec3 origin{0.0f};  ///< corner of tile (0, 0)
    int max_tiles = 1024;    ///< tiles the mesh can hold at once
    int max_polygons_per_tile = 1024;
    glm::vec3 query_extents{2.0f, 4.0f, 2.0f};  ///< first search box (half size) for nearest points
    int max_search_nodes = 2048;                ///< node pool of path searches
};

/// Outcome of a path query.
struct PathResult {
    std::size_t count = 0;   ///< corners written (the first is the start, on the mesh)
    bool found = false;      ///< false when the start or the end is not near the mesh
    bool partial = false;    ///< the end is unreachable: the path ends at the closest reachable point
    bool truncated = false;  ///< the buffer was too small: the path goes on after the last corner
};

/// The rebuilt part of a mesh change.
struct TileChange {
    Aabb area;              ///< union of the rebuilt tiles' bounds
    int tiles_built = 0;    ///< tiles that now hold polygons
    int tiles_removed = 0;  ///< tiles that held polygons and now hold none
};

/// A tiled navigation mesh. Not thread-safe: queries share one search scratch.
class NavMesh {
  public:
    /// Maximum corners the allocating `find_path` returns.
    static constexpr std::size_t max_path_corners = 256;

    explicit NavMesh(NavMeshSettings settings = {});
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    const NavMeshSettings& settings() const;
    /// The geometry the mesh is built from. Edits take effect at the next build or rebuild.
    NavGeometry& geometry();
    const NavGeometry& geometry() const;

    /// Replaces the geometry and builds every tile. False, with an error log, when the settings
    /// are invalid (the mesh is then empty) or a tile failed to build (that tile stays empty).
    bool build(NavGeometry geometry);
    /// Builds every tile from the current geometry and forgets its dirty area.
    bool build();
    /// Rebuilds the tiles whose build area (tile plus border) touches `area`, from the current
    /// geometry. Tiles left without ground are removed. Nullopt when the mesh was never built.
    std::optional<TileChange> rebuild_tiles(const Aabb& area);
    /// Rebuilds what the geometry's dirty area touches and forgets it. Nullopt when nothing was dirty.
    std::optional<TileChange> rebuild_changed();

    /// True after a successful `build`.
    bool built() const;
    /// Tiles holding polygons.
    int tile_count() const;
    /// Polygons over all tiles.
    int polygon_count() const;
    /// World bounds (X and Z) of tile (`tx`, `tz`).
    Aabb tile_bounds(int tx, int tz) const;

    /// The walkable point nearest to `p` inside the box `p ± search_extents`, or nullopt.
    std::optional<glm::vec3> nearest_point(const glm::vec3& p, const glm::vec3& search_extents) const;
    /// The walkable point nearest to `p`, searching `query_extents` and then 4 and 16 times wider.
    std::optional<glm::vec3> nearest_point(const glm::vec3& p) const;
    /// True when the mesh lies directly under or over `p` (or within 2 cm of it horizontally, so that
    /// points on its border count) within `agent_max_climb` vertically.
    bool is_walkable(const glm::vec3& p) const;

    /// The straight path from `a` to `b`, both projected to the mesh first (an end off the mesh
    /// becomes the nearest walkable point). Empty when either is not near the mesh. Allocates.
    std::vector<glm::vec3> find_path(const glm::vec3& a, const glm::vec3& b) const;
    /// The same into `corners` (allocates nothing). The first corner is the projected start.
    PathResult find_path(const glm::vec3& a, const glm::vec3& b, std::span<glm::vec3> corners) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::nav
