/*
 * Turns a set of boxes into a tiled Detour navigation mesh and answers nearest-point, walkability
 * and path queries on it. A full build creates an empty mesh from the settings and then fills the
 * tiles under the walkable bounds; a rebuild runs the same per-tile step on the tiles that a
 * changed area touches. Queries project their points to polygons first, and the path query then
 * searches between those polygons. They share the filter and the scratch arrays in `Impl`, so two
 * path queries on one mesh must not overlap. Without a built mesh the queries find nothing.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/nav/tile_builder.h"
#include "engine/platform/log.h"

namespace eng::nav {
namespace {

// Detour allocates these objects with its own allocator, so they must go back through the matching
// `dtFree` function, not `delete`.
struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Tile index range [lo, hi] on one axis.
struct Range {
    int lo, hi;
    // Both ends are included: lo 2 and hi 4 give 3 tiles. An inverted range gives zero or less,
    // which `rebuild_tiles` tests for.
    int count() const { return hi - lo + 1; }
};

// Rounds down instead of towards zero, so negative coordinates get their own tiles: with origin 0
// and width 19.2, -1 falls in tile -1 and 40 in tile 2.
Range tile_range(float min, float max, float origin, float tile_width) {
    return {static_cast<int>(std::floor((min - origin) / tile_width)),
            static_cast<int>(std::floor((max - origin) / tile_width))};
}

}  // namespace

struct NavMesh::Impl {
    NavMeshSettings settings;
    NavGeometry geometry;
    std::unique_ptr<dtNavMesh, DetourFree> nav;
    // Keeps a pointer to `nav`; being declared after it, the query is destroyed first.
    std::unique_ptr<dtNavMeshQuery, DetourFree> query;
    // Left at Detour's defaults: a polygon passes when any of its flags is set, and all areas cost
    // the same.
    dtQueryFilter filter;
    // Search scratch shared by every query; sized once so that queries never allocate.
    mutable std::array<dtPolyRef, 256> polys{};
    mutable std::array<float, max_path_corners * 3> straight{};
    mutable std::array<unsigned char, max_path_corners> straight_flags{};

    bool create_mesh();
    // Rebuilds tile (tx, tz) into the mesh; false (logged) when its build failed.
    bool build_tile(int tx, int tz, TileChange& change);
    dtPolyRef nearest(const glm::vec3& p, const glm::vec3& extents, glm::vec3& out) const;
    dtPolyRef nearest_widening(const glm::vec3& p, glm::vec3& out) const;
    bool too_many_tiles(Range x, Range z, const char* what) const;
};

// Drops the old mesh and query before anything can fail, so every failure leaves both null, which
// is the state `built` and the queries test for.
bool NavMesh::Impl::create_mesh() {
    nav.reset();
    query.reset();
    if (const std::string fault = detail::settings_fault(settings); !fault.empty()) {
        log::error(fmt::format("[nav] mesh: invalid settings: {}", fault));
        return false;
    }
    const float tw = detail::tile_world_size(settings);
    dtNavMeshParams params{};
    params.orig[0] = settings.origin.x;
    params.orig[1] = settings.origin.y;
    params.orig[2] = settings.origin.z;
    // Must be the same width and origin that `tile_range` is given, or tile indices would not
    // match the mesh's grid.
    params.tileWidth = tw;
    params.tileHeight = tw;
    params.maxTiles = settings.max_tiles;
    params.maxPolys = settings.max_polygons_per_tile;
    nav.reset(dtAllocNavMesh());
    // With Detour's 32-bit ids, 1024 tiles and 1024 polygons take 10 bits each and leave 12 for
    // the salt; `init` refuses fewer than 10.
    if (!nav || dtStatusFailed(nav->init(&params))) {
        log::error(
            fmt::format("[nav] mesh: max_tiles ({}) and max_polygons_per_tile ({}) leave too few bits "
                        "of a polygon id for its salt; lower them",
                        settings.max_tiles, settings.max_polygons_per_tile));
        nav.reset();
        return false;
    }
    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(nav.get(), settings.max_search_nodes))) {
        log::error("[nav] mesh: the path search could not be initialised");
        // The mesh goes too, so that `built` does not report a mesh that cannot be queried.
        nav.reset();
        query.reset();
        return false;
    }
    return true;
}

// Builds the new data first, then removes the old tile whatever the outcome, so a failed build
// leaves a hole and not outdated polygons. `change` counts a removal only where a tile existed
// before.
bool NavMesh::Impl::build_tile(int tx, int tz, TileChange& change) {
    detail::TileBuild built = detail::build_tile(settings, geometry, tx, tz);
    const dtTileRef old = nav->getTileRefAt(tx, tz, 0);
    const bool had_polys = old != 0;
    // `addTile` refuses an occupied place, so the old tile has to go first. Its data was added
    // with DT_TILE_FREE_DATA, so Detour frees it and no buffer is asked back.
    if (old) nav->removeTile(old, nullptr, nullptr);
    if (!built.error.empty()) {
        log::error(fmt::format("[nav] mesh: {}; the tile is left empty", built.error));
        if (had_polys) ++change.tiles_removed;
        return false;
    }
    // No data and no error means the tile has no ground, which is a success.
    if (built.data.empty()) {
        if (had_polys) ++change.tiles_removed;
        return true;
    }
    // Read before `release`, which gives up the buffer. From there the raw pointer belongs to this
    // method until `addTile` succeeds and the mesh takes it over; on failure it must be freed
    // here.
    const int size = built.data.size();
    unsigned char* data = built.data.release();
    const dtStatus status = nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr);
    if (dtStatusFailed(status)) {
        dtFree(data);
        log::error(fmt::format("[nav] mesh: tile ({}, {}) could not be added{}", tx, tz,
                               dtStatusDetail(status, DT_OUT_OF_MEMORY) ? ": max_tiles reached" : ""));
        if (had_polys) ++change.tiles_removed;
        return false;
    }
    ++change.tiles_built;
    return true;
}

// Detour reports success with a zero ref when the box holds no polygon, so both are tested. `out`
// is written only on a hit.
dtPolyRef NavMesh::Impl::nearest(const glm::vec3& p, const glm::vec3& extents, glm::vec3& out) const {
    if (!query) return 0;
    dtPolyRef ref = 0;
    float pt[3];
    if (dtStatusFailed(
            query->findNearestPoly(glm::value_ptr(p), glm::value_ptr(extents), &filter, &ref, pt)) ||
        ref == 0)
        return 0;
    out = {pt[0], pt[1], pt[2]};
    return ref;
}

// With the default extents the half sizes tried are 2×4×2, 8×16×8 and 32×64×32; the first hit ends
// the search, so the wide boxes cost time only far from the mesh.
dtPolyRef NavMesh::Impl::nearest_widening(const glm::vec3& p, glm::vec3& out) const {
    for (float scale : {1.0f, 4.0f, 16.0f})
        if (dtPolyRef ref = nearest(p, settings.query_extents * scale, out)) return ref;
    return 0;
}

bool NavMesh::Impl::too_many_tiles(Range x, Range z, const char* what) const {
    // Widened before multiplying: 100000 by 100000 tiles would overflow an int.
    const long long n = static_cast<long long>(x.count()) * z.count();
    if (n <= settings.max_tiles) return false;
    log::error(
        fmt::format("[nav] mesh: {} spans {} tiles, more than max_tiles ({})", what, n, settings.max_tiles));
    return true;
}

// Only stores the settings; they are checked when a build calls `create_mesh`.
NavMesh::NavMesh(NavMeshSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
}
NavMesh::~NavMesh() = default;
// A moved-from mesh has a null `impl_`, so it may only be destroyed or assigned to.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

const NavMeshSettings& NavMesh::settings() const {
    return impl_->settings;
}
NavGeometry& NavMesh::geometry() {
    return impl_->geometry;
}
const NavGeometry& NavMesh::geometry() const {
    return impl_->geometry;
}

bool NavMesh::build(NavGeometry geometry) {
    impl_->geometry = std::move(geometry);
    return build();
}

bool NavMesh::build() {
    Impl& m = *impl_;
    // The full build covers all pending edits; left in place, the dirty area would make the next
    // `rebuild_changed` repeat the work.
    m.geometry.take_dirty();
    if (!m.create_mesh()) return false;
    const auto bounds = m.geometry.walkable_bounds();
    // Without walkable boxes an empty mesh is the right result, even if there are obstacles.
    if (!bounds) return true;
    const float tw = detail::tile_world_size(m.settings);
    const Range x = tile_range(bounds->min.x, bounds->max.x, m.settings.origin.x, tw);
    const Range z = tile_range(bounds->min.z, bounds->max.z, m.settings.origin.z, tw);
    if (m.too_many_tiles(x, z, "the walkable ground")) return false;
    TileChange change;
    bool ok = true;
    // `build_tile` stands left of `&&`, so one failed tile does not keep the others from being
    // built.
    for (int tz = z.lo; tz <= z.hi; ++tz)
        for (int tx = x.lo; tx <= x.hi; ++tx)
            ok = m.build_tile(tx, tz, change) && ok;
    return ok;
}

std::optional<TileChange> NavMesh::rebuild_tiles(const Aabb& area) {
    Impl& m = *impl_;
    if (!m.nav) {
        log::warning("[nav] mesh: rebuild_tiles before a successful build is ignored");
        return std::nullopt;
    }
    const float tw = detail::tile_world_size(m.settings);
    // A tile's polygons also depend on a border of cells around it. If that border is 5 cells of
    // 0.3, a change ending at x 18.5 reaches 20.0 and so rebuilds tile 1 as well as tile 0.
    const float border = static_cast<float>(detail::border_cells(m.settings)) * m.settings.cell_size;
    const Range x = tile_range(area.min.x - border, area.max.x + border, m.settings.origin.x, tw);
    const Range z = tile_range(area.min.z - border, area.max.z + border, m.settings.origin.z, tw);
    // Counts are tested before the product, since two negative ones would multiply to a plausible
    // positive number.
    if (x.count() <= 0 || z.count() <= 0 || m.too_many_tiles(x, z, "the rebuilt area")) return std::nullopt;
    TileChange change;
    // The range is a rectangle on the grid, so its two corner tiles span the whole union.
    change.area = tile_bounds(x.lo, z.lo).merged(tile_bounds(x.hi, z.hi));
    for (int tz = z.lo; tz <= z.hi; ++tz)
        for (int tx = x.lo; tx <= x.hi; ++tx)
            m.build_tile(tx, tz, change);
    return change;
}

std::optional<TileChange> NavMesh::rebuild_changed() {
    const auto dirty = impl_->geometry.take_dirty();
    if (!dirty) return std::nullopt;
    return rebuild_tiles(*dirty);
}

bool NavMesh::built() const {
    return impl_->nav != nullptr;
}

int NavMesh::tile_count() const {
    if (!impl_->nav) return 0;
    const dtNavMesh& nav = *impl_->nav;
    int n = 0;
    // Walks the whole tile pool; a slot in use is one with a header.
    for (int i = 0; i < nav.getMaxTiles(); ++i)
        if (const dtMeshTile* t = nav.getTile(i); t && t->header) ++n;
    return n;
}

int NavMesh::polygon_count() const {
    if (!impl_->nav) return 0;
    const dtNavMesh& nav = *impl_->nav;
    int n = 0;
    for (int i = 0; i < nav.getMaxTiles(); ++i)
        if (const dtMeshTile* t = nav.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// Needs only the settings, so it works before a build. Both Y values are the origin's, which makes
// the box flat: use it for X and Z tests only.
Aabb NavMesh::tile_bounds(int tx, int tz) const {
    const NavMeshSettings& s = impl_->settings;
    const float tw = detail::tile_world_size(s);
    return {{s.origin.x + tx * tw, s.origin.y, s.origin.z + tz * tw},
            {s.origin.x + (tx + 1) * tw, s.origin.y, s.origin.z + (tz + 1) * tw}};
}

std::optional<glm::vec3> NavMesh::nearest_point(const glm::vec3& p, const glm::vec3& search_extents) const {
    glm::vec3 out;
    if (!impl_->nearest(p, search_extents, out)) return std::nullopt;
    return out;
}

std::optional<glm::vec3> NavMesh::nearest_point(const glm::vec3& p) const {
    glm::vec3 out;
    if (!impl_->nearest_widening(p, out)) return std::nullopt;
    return out;
}

bool NavMesh::is_walkable(const glm::vec3& p) const {
    const Impl& m = *impl_;
    if (!m.query) return false;
    // A point on a polygon's border counts: path corners and edges lie exactly there.
    constexpr float border_tolerance = 0.02f;
    const float reach = m.settings.agent_max_climb;
    // Searches a little beyond the limits so that rounding at the box's edge loses no candidate;
    // the exact test below decides.
    const glm::vec3 extents{2.0f * border_tolerance, reach + m.settings.cell_height, 2.0f * border_tolerance};
    glm::vec3 pt;
    if (!m.nearest(p, extents, pt)) return false;
    const float dx = pt.x - p.x, dz = pt.z - p.z;
    // The tolerance is a circle: an offset of 0.015 on both axes gives 0.00045, above 0.0004, and
    // fails.
    return dx * dx + dz * dz <= border_tolerance * border_tolerance && std::abs(pt.y - p.y) <= reach;
}

std::vector<glm::vec3> NavMesh::find_path(const glm::vec3& a, const glm::vec3& b) const {
    std::vector<glm::vec3> out(max_path_corners);
    // Shrinks the full-size buffer to the corners written. The result's flags are dropped, so the
    // caller cannot tell a cut or partial path from a complete one.
    out.resize(find_path(a, b, out).count);
    return out;
}

PathResult NavMesh::find_path(const glm::vec3& a, const glm::vec3& b, std::span<glm::vec3> corners) const {
    const Impl& m = *impl_;
    PathResult r;
    if (!m.query || corners.empty()) return r;
    glm::vec3 start, end;
    const dtPolyRef start_ref = m.nearest_widening(a, start);
    const dtPolyRef end_ref = m.nearest_widening(b, end);
    if (!start_ref || !end_ref) return r;

    int npolys = 0;
    const dtStatus status =
        m.query->findPath(start_ref, end_ref, glm::value_ptr(start), glm::value_ptr(end), &m.filter,
                          m.polys.data(), &npolys, static_cast<int>(m.polys.size()));
    if (dtStatusFailed(status) || npolys == 0) return r;
    r.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
    r.truncated = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    // The corridor stops short when the goal is unreachable or the polygon buffer filled up. The
    // end is then pulled onto its last polygon, so that the straight path stays inside the
    // corridor.
    if (m.polys[npolys - 1] != end_ref) {
        float closest[3];
        m.query->closestPointOnPoly(m.polys[npolys - 1], glm::value_ptr(end), closest, nullptr);
        end = {closest[0], closest[1], closest[2]};
    }

    // The scratch arrays hold `max_path_corners`, so a larger span from the caller is not used in
    // full.
    const int max = static_cast<int>(std::min(corners.size(), max_path_corners));
    int n = 0;
    m.query->findStraightPath(glm::value_ptr(start), glm::value_ptr(end), m.polys.data(), npolys,
                              m.straight.data(), m.straight_flags.data(), nullptr, &n, max);
    if (n <= 0) return r;
    for (int i = 0; i < n; ++i)
        corners[i] = {m.straight[i * 3], m.straight[i * 3 + 1], m.straight[i * 3 + 2]};
    // A missing end flag means the corners ran out. The earlier value is kept because a cut
    // corridor still ends with that flag, at the end point moved above.
    r.truncated = r.truncated || !(m.straight_flags[n - 1] & DT_STRAIGHTPATH_END);
    r.count = static_cast<std::size_t>(n);
    r.found = true;
    return r;
}

}  // namespace eng::nav
