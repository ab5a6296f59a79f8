/*
 * Turns the boxes reaching into one tile into Detour tile data. `build_tile` derives a region
 * padded by `border_cells`, voxelises walkable boxes and then obstacles into a Recast heightfield
 * through `voxelize_box`, and takes the result through compaction, erosion, regions, contours,
 * polygons and detail mesh before Detour packs it. A tile without ground comes back with neither
 * data nor error, whereas a failed step leaves an error text. `TileData` owns the packed bytes
 * until they are released. `build_tile` divides by the cell sizes unchecked, so settings should
 * pass `settings_fault` first.
 */
#include "engine/nav/tile_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include "engine/platform/log.h"

namespace eng::nav::detail {
namespace {

// Polygon flag every walkable polygon carries; the default query filter accepts it.
constexpr unsigned short walk_flag = 1;

// Forwards Recast's own warnings and errors to the engine log.
class LogContext : public rcContext {
  public:
    // The base constructor switches logging and timers on together; only the logging is wanted
    // here.
    LogContext() : rcContext(true) { enableTimer(false); }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // A negative length becomes an empty text instead of wrapping to a huge size.
        const std::string_view text(msg, static_cast<std::size_t>(std::max(len, 0)));
        if (category == RC_LOG_ERROR)
            log::error(fmt::format("[nav] recast: {}", text));
        else if (category == RC_LOG_WARNING)
            log::warning(fmt::format("[nav] recast: {}", text));
    }
};

// One overload per Recast type, so that each pointer is released by the free function matching its
// allocator.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// Fills the columns a box occupies with one solid span each (Recast rasterises surfaces only, which
// would leave ground standing inside a tall box). A column's top is ground when the box is walkable
// and the face the column leaves through is flat enough. Columns are sampled at cell centres.
void voxelize_box(rcContext& ctx, const NavBox& box, float min_up, int merge_threshold, rcHeightfield& hf) {
    // The conjugate equals the inverse only for a unit quaternion, so the box rotation must be
    // normalised.
    const glm::quat inv = glm::conjugate(box.rotation);
    const glm::vec3 up = inv * glm::vec3(0.0f, 1.0f, 0.0f);  // the world column direction in box space
    const glm::vec3 h = box.half_extents;
    const Aabb b = box.bounds();
    const float cs = hf.cs;
    // Cell range under the box's bounds, clipped to the grid. A box wholly outside leaves the
    // first index above the last and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((b.min.x - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((b.max.x - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((b.min.z - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((b.max.z - hf.bmin[2]) / cs)));
    if (box.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        // Upright: every column meets the box over the same heights, and the sums below are the
        // general path's exactly (its rotations by the identity change no bits).
        const float t_neg = -h.y - (0.0f - box.center.y);
        // These are the world heights of the two faces: a centre at y = 2 with half extent 0.5
        // gives 1.5 and 2.5.
        const float t_pos = h.y - (0.0f - box.center.y);
        const float lo = std::min(t_neg, t_pos), hi = std::max(t_neg, t_pos);
        if (lo > hi || hi < hf.bmin[1] || lo > hf.bmax[1]) return;
        const int smin =
            std::clamp(static_cast<int>(std::floor((lo - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
        // The top is kept at least one cell above the bottom, so a thin plate does not vanish:
        // with cells of 0.2 from 0, a plate from 1.02 to 1.06 has both ends fall on 5 and becomes
        // the span 5 to 6.
        const int smax = std::clamp(static_cast<int>(std::lround((hi - hf.bmin[1]) / hf.ch)), smin + 1,
                                    RC_SPAN_MAX_HEIGHT);
        const float exit_up = t_pos > t_neg ? 1.0f : -1.0f;
        const bool ground = box.kind == NavBoxKind::walkable && exit_up >= min_up;
        for (int z = z0; z <= z1; ++z) {
            const float pz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs;
            if (!(std::abs(pz - box.center.z) <= h.z)) continue;
            for (int x = x0; x <= x1; ++x) {
                const float px = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs;
                if (!(std::abs(px - box.center.x) <= h.x)) continue;
                rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                          static_cast<unsigned short>(smax), ground ? RC_WALKABLE_AREA : RC_NULL_AREA,
                          merge_threshold);
            }
        }
        return;
    }
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec3 p{hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs, 0.0f,
                              hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs};
            // The column starts at world y = 0, which is what lets the parameter t below be read
            // directly as a world height.
            const glm::vec3 o = inv * (p - box.center);
            // Slabs: the column meets the box for world y in [lo, hi] (y = t, the column is unit +Y).
            float lo = -INFINITY, hi = INFINITY;
            glm::vec3 exit_normal{0.0f, 1.0f, 0.0f};
            bool hit = true;
            for (int a = 0; a < 3 && hit; ++a) {
                // The column runs parallel to this pair of faces, so it lies between them along
                // its whole length or not at all; dividing by the tiny component would be
                // meaningless.
                if (std::abs(up[a]) < 1e-7f) {
                    hit = std::abs(o[a]) <= h[a];
                    continue;
                }
                const float t_neg = (-h[a] - o[a]) / up[a];
                const float t_pos = (h[a] - o[a]) / up[a];
                lo = std::max(lo, std::min(t_neg, t_pos));
                // The column leaves the box at the nearest of the far crossings, so the axis that
                // lowers `hi` last supplies the face that forms the top surface.
                if (std::max(t_neg, t_pos) < hi) {
                    hi = std::max(t_neg, t_pos);
                    exit_normal = glm::vec3(0.0f);
                    exit_normal[a] = t_pos > t_neg ? 1.0f : -1.0f;
                }
            }
            if (!hit || lo > hi || hi < hf.bmin[1] || lo > hf.bmax[1]) continue;
            const int smin = std::clamp(static_cast<int>(std::floor((lo - hf.bmin[1]) / hf.ch)), 0,
                                        RC_SPAN_MAX_HEIGHT - 1);
            // Rounding the top keeps the mesh within half a cell of the real ground height.
            const int smax = std::clamp(static_cast<int>(std::lround((hi - hf.bmin[1]) / hf.ch)), smin + 1,
                                        RC_SPAN_MAX_HEIGHT);
            // Turned back to world space, the normal's y is the cosine of the face's slope: a face
            // tilted by 30 degrees gives 0.866, which passes a 45 degree limit of 0.707.
            const bool ground = box.kind == NavBoxKind::walkable && (box.rotation * exit_normal).y >= min_up;
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                      ground ? RC_WALKABLE_AREA : RC_NULL_AREA, merge_threshold);
        }
    }
}

}  // namespace

TileData::~TileData() {
    if (data_) dtFree(data_);
}

TileData& TileData::operator=(TileData&& o) noexcept {
    // Without this test, assigning an object to itself would free the data and then keep the
    // dangling pointer.
    if (this != &o) {
        if (data_) dtFree(data_);
        data_ = o.data_;
        size_ = o.size_;
        o.data_ = nullptr;
    }
    return *this;
}

// Leaves `size_` as it was, so the size can still be read after the release, while `empty()` turns
// true and the destructor has nothing to free.
unsigned char* TileData::release() {
    unsigned char* d = data_;
    data_ = nullptr;
    return d;
}

int border_cells(const NavMeshSettings& s) {
    return static_cast<int>(std::ceil(s.agent_radius / s.cell_size)) + 3;
}

// Checks run in order and the first failure is the one reported.
std::string settings_fault(const NavMeshSettings& s) {
    // The finite test is needed besides the comparison, because NaN <= 0 is false and would pass.
    auto bad = [](float v) { return !std::isfinite(v) || v <= 0.0f; };
    if (bad(s.cell_size)) return fmt::format("cell_size must be positive (got {})", s.cell_size);
    if (bad(s.cell_height)) return fmt::format("cell_height must be positive (got {})", s.cell_height);
    if (!std::isfinite(s.agent_radius) || s.agent_radius < 0.0f)
        return fmt::format("agent_radius must not be negative (got {})", s.agent_radius);
    if (bad(s.agent_height)) return fmt::format("agent_height must be positive (got {})", s.agent_height);
    if (!std::isfinite(s.agent_max_climb) || s.agent_max_climb < 0.0f)
        return fmt::format("agent_max_climb must not be negative (got {})", s.agent_max_climb);
    // Stated as the negation of the valid range so that NaN, which fails both comparisons, is
    // refused as well.
    if (!(s.agent_max_slope >= 0.0f && s.agent_max_slope < 90.0f))
        return fmt::format("agent_max_slope must lie in [0, 90) degrees (got {})", s.agent_max_slope);
    if (s.tile_size < 8 || s.tile_size > 1024)
        return fmt::format("tile_size must lie in [8, 1024] cells (got {})", s.tile_size);
    if (s.max_tiles < 1 || s.max_polygons_per_tile < 1)
        return "max_tiles and max_polygons_per_tile must be positive";
    if (s.max_search_nodes < 16 || s.max_search_nodes > 65535)
        return fmt::format("max_search_nodes must lie in [16, 65535] (got {})", s.max_search_nodes);
    if (bad(s.query_extents.x) || bad(s.query_extents.y) || bad(s.query_extents.z))
        return "query_extents must be positive";
    return {};
}

// There are three outcomes: data, an error text, or neither when nothing walkable is left, which
// callers must treat as a valid empty tile.
TileBuild build_tile(const NavMeshSettings& s, const NavGeometry& geometry, int tx, int tz) {
    TileBuild out;
    const int border = border_cells(s);
    const float tw = tile_world_size(s);
    Aabb region;
    // With cells of 0.25, 64 cells per tile, a border of 5 and the origin at 0, tile 1 covers 16
    // to 32 and its region 14.75 to 33.25. The y values stay 0 because only X and Z are compared.
    region.min = {s.origin.x + tx * tw - border * s.cell_size, 0.0f,
                  s.origin.z + tz * tw - border * s.cell_size};
    region.max = {s.origin.x + (tx + 1) * tw + border * s.cell_size, 0.0f,
                  s.origin.z + (tz + 1) * tw + border * s.cell_size};

    // Vertical range of what reaches into the region; no walkable box means no ground.
    bool any_ground = false;
    float ymin = 0.0f, ymax = 0.0f;
    bool first = true;
    for (const auto& e : geometry.boxes()) {
        const Aabb b = e.box.bounds();
        if (!b.overlaps_xz(region)) continue;
        any_ground = any_ground || e.box.kind == NavBoxKind::walkable;
        // Obstacles widen the range too: one that rises above the ground must fit in the
        // heightfield to block it.
        ymin = first ? b.min.y : std::min(ymin, b.min.y);
        ymax = first ? b.max.y : std::max(ymax, b.max.y);
        first = false;
    }
    if (!any_ground) return out;

    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.agent_max_slope;
    // Height and radius round up while climb rounds down, so the voxel agent is no smaller and no
    // better a climber than the real one. With cell height 0.25, a height of 1.8 becomes 8 cells
    // and a climb of 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / s.cell_height));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / s.cell_height));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / s.cell_size));
    cfg.maxEdgeLen = static_cast<int>(s.max_edge_length / s.cell_size);
    cfg.maxSimplificationError = s.max_simplification_error;
    // The settings give the side of a square region in cells while Recast wants an area, so a size
    // of 8 becomes 64 cells.
    cfg.minRegionArea = static_cast<int>(s.min_region_size * s.min_region_size);
    cfg.mergeRegionArea = static_cast<int>(s.merge_region_size * s.merge_region_size);
    // Six is the most vertices a Detour polygon can hold; a larger value would make packing the
    // tile fail.
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tile_size;
    cfg.borderSize = border;
    cfg.width = cfg.height = s.tile_size + border * 2;
    cfg.detailSampleDist = s.cell_size * 6.0f;  // 0 (no samples) crashes this build of the library
    cfg.detailSampleMaxError = s.cell_height;
    cfg.bmin[0] = region.min.x;
    // Snapping the floor to a multiple of the cell height puts tiles with different lowest boxes
    // on the same height steps, so their edges can line up. The extra cell leaves room below the
    // lowest box.
    cfg.bmin[1] = std::floor(ymin / s.cell_height) * s.cell_height - s.cell_height;
    cfg.bmin[2] = region.min.z;
    cfg.bmax[0] = region.max.x;
    cfg.bmax[1] = ymax + s.agent_height;
    cfg.bmax[2] = region.max.z;

    LogContext ctx;
    // Moves `out` away, so a caller must return the result at once and not touch `out` again.
    auto fail = [&](const char* step) {
        out.error = fmt::format("tile ({}, {}): {} failed", tx, tz, step);
        return std::move(out);
    };

    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("creating the heightfield");

    // Ground first, merging steps within climbing height into walkable ground; obstacles after,
    // with no merge allowance, so that a column an obstacle touches is never walkable on top.
    const float min_up = std::cos(glm::radians(s.agent_max_slope));
    for (const auto& e : geometry.boxes())
        if (e.box.kind == NavBoxKind::walkable && e.box.bounds().overlaps_xz(region))
            voxelize_box(ctx, e.box, min_up, cfg.walkableClimb, *hf);
    for (const auto& e : geometry.boxes())
        if (e.box.kind == NavBoxKind::obstacle && e.box.bounds().overlaps_xz(region))
            voxelize_box(ctx, e.box, min_up, -1, *hf);

    // Takes the walkable mark off ground with less than the agent's height free above it. It needs
    // the complete heightfield, so it has to follow both box passes.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compacting the heightfield");
    // The compact form replaces the heightfield from here on, so its memory is returned before the
    // later steps allocate theirs.
    hf.reset();
    // Shrinks the ground by the agent radius, so that an agent treated as a point on the mesh
    // keeps its body clear of walls and edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");

    // Stays false for a partition value that matches no case, which then ends in the error below.
    bool regions = false;
    switch (s.partition) {
        case Partition::watershed:
            // Watershed partitioning grows regions from the distance field, so that field has to
            // be built first; the other two do without it.
            regions = rcBuildDistanceField(&ctx, *chf) &&
                      rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case Partition::monotone:
            regions =
                rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case Partition::layers:
            regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
            break;
    }
    if (!regions) return fail("building regions");

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("tracing contours");
    // Erosion or the minimum region size can use up all the ground; that is an empty tile and not
    // an error.
    if (cset->nconts == 0) return out;

    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("building polygons");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("building the detail mesh");
    if (pmesh->npolys == 0) return out;
    // Index 0xffff is Recast's null marker, so the count must stay below it. Detour would refuse
    // such a tile too, but without naming the cause.
    if (pmesh->nverts >= 0xffff) {
        out.error = fmt::format(
            "tile ({}, {}): {} vertices exceed the 65535 a tile can index; use a smaller "
            "tile_size",
            tx, tz, pmesh->nverts);
        return out;
    }
    if (pmesh->npolys > s.max_polygons_per_tile) {
        out.error = fmt::format("tile ({}, {}): {} polygons exceed max_polygons_per_tile ({})", tx, tz,
                                pmesh->npolys, s.max_polygons_per_tile);
        return out;
    }
    // Recast leaves the flags for its caller to fill. A polygon with flag 0 matches no filter, so
    // without this loop queries would find no ground.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? walk_flag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in `cfg`.
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.agent_max_climb;
    params.tileX = tx;
    // Detour's second tile coordinate is horizontal and corresponds to world Z here.
    params.tileY = tz;
    params.tileLayer = 0;
    // The polygon mesh's own bounds are used because Recast has already taken the border off them;
    // those in `cfg` still include it and would shift the tile.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // Detour copies what it needs into a block of its own, so the Recast meshes may be freed on
    // return while `TileData` takes over the block.
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("creating the Detour tile data");
    out.data = TileData(data, size);
    return out;
}

}  // namespace eng::nav::detail
