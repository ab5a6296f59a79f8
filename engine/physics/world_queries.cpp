// The queries of PhysicsWorld: overlap tests and ray casts against enabled colliders.
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/physics/narrowphase.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"
#include "engine/platform/log.h"

namespace eng::physics {
namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Gathers the slots whose exact shapes overlap the query, orders them, and only then turns them
// into ids. Both public overlap queries end here, so their filtering and result order stay the
// same.
void overlap_shape(WorldState& ws, const WorldShape& query, LayerMask mask, bool include_triggers,
                   std::vector<ColliderId>& out) {
    // The scratch list belongs to the world, not to the call, so one overlap query must finish
    // before another starts on the same world.
    ws.candidates.clear();
    visit_bounds(ws, query.bounds, mask, true, include_triggers, [&](std::uint32_t slot) {
        if (shapes_overlap(query, ws.colliders[slot].world)) ws.candidates.push_back(slot);
    });
    // Visiting order depends on how the colliders are stored. Sorting by `seq` gives creation
    // order instead, which does not change when a slot is reused.
    std::sort(ws.candidates.begin(), ws.candidates.end(),
              [&](std::uint32_t a, std::uint32_t b) { return ws.colliders[a].seq < ws.colliders[b].seq; });
    out.clear();
    for (const std::uint32_t slot : ws.candidates) out.push_back({slot, ws.colliders[slot].generation});
}

// The nearest hit so far. While `slot` is `no_slot` the other fields mean nothing, so test it
// before reading them.
struct RayBest {
    std::uint32_t slot = no_slot;
    std::uint64_t seq = 0;
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

void ray_test(WorldState& ws, std::uint32_t slot, const glm::vec3& origin, const glm::vec3& direction,
              float max_distance, LayerMask mask, RayBest& best) {
    const ColliderSlot& c = ws.colliders[slot];
    // The all-pairs loop in `raycast` does not look at layers, so the mask has to be applied here.
    if (!LayerTable::contains(mask, c.layer)) return;
    float distance = 0.0f;
    glm::vec3 normal;
    if (!ray_shape(c.world, origin, direction, max_distance, distance, normal)) return;
    // Equal distances go to the lower `seq`, which makes the result independent of visiting order.
    // If seq 9 is hit at 3.0 and then seq 4 also at 3.0, seq 4 replaces it; seq 12 at 3.0 would
    // not.
    if (best.slot == no_slot || distance < best.distance || (distance == best.distance && c.seq < best.seq))
        best = {slot, c.seq, distance, normal};
}

// Walks the cells each grid's part of the ray crosses, nearest first, and stops once a hit lies
// before the next cell.
void ray_grid(WorldState& ws, const glm::vec3& origin, const glm::vec3& direction, float max_distance,
              LayerMask mask, bool include_triggers, RayBest& best) {
    // One stamp serves the whole ray. A collider can be met in several cells, and the stamp lets
    // `visit` skip it after its first exact test.
    const std::uint32_t stamp = next_query_stamp(ws);
    float limit = max_distance;
    auto visit = [&](std::uint32_t slot) {
        if (ws.stamps[slot] == stamp) return;
        ws.stamps[slot] = stamp;
        // The test gets the full `max_distance`, not `limit`: `ray_test` compares with the best
        // hit itself and must still see a hit at exactly the same distance to settle the tie.
        ray_test(ws, slot, origin, direction, max_distance, mask, best);
        // Shortens the walk for what follows: with a range of 10 and a hit at 4, the grids asked
        // afterwards are walked with a limit of 4.
        if (best.slot != no_slot) limit = best.distance;
    };
    for_grids(ws, mask, true, include_triggers,
              [&](const CellGrid& grid) { grid.walk_ray(origin, direction, limit, visit); });
}

}  // namespace

void PhysicsWorld::overlap_sphere(const glm::vec3& center, float radius, LayerMask mask, bool include_triggers,
                                  std::vector<ColliderId>& out) const {
    // Emptied before the checks, so a rejected query leaves no results from an earlier call in the
    // caller's list.
    out.clear();
    if (!finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        log::error(fmt::format("physics world: overlap_sphere needs a finite centre and a radius >= 0, got ({}, {}, "
                               "{}) and {}",
                               center.x, center.y, center.z, radius));
        return;
    }
    // The sphere sits at the local origin and the pose carries the centre. With the default scale
    // of 1, `place` keeps the radius as given.
    Pose pose;
    pose.position = center;
    overlap_shape(*state_, make_world_shape(Sphere{glm::vec3(0.0f), radius}, pose), mask, include_triggers, out);
}

// Runs the box through the same `validate` functions as collider shapes and poses. The rotation
// may have any non-zero length, because placing the box normalises it.
void PhysicsWorld::overlap_box(const glm::vec3& center, const glm::vec3& half_extents, const glm::quat& rotation,
                               LayerMask mask, bool include_triggers, std::vector<ColliderId>& out) const {
    out.clear();
    Pose pose;
    pose.position = center;
    pose.rotation = rotation;
    const Shape box = Box{glm::vec3(0.0f), half_extents};
    std::string problem = validate(box);
    // The pose is checked only if the box passed, so the log names the first problem found.
    if (problem.empty()) problem = validate(pose);
    if (!problem.empty()) {
        log::error(fmt::format("physics world: overlap_box: {}", problem));
        return;
    }
    overlap_shape(*state_, make_world_shape(box, pose), mask, include_triggers, out);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float max_distance, LayerMask mask, bool include_triggers) const {
    WorldState& ws = *state_;
    const float length = glm::length(direction);
    // Writing `!(length > 0.0f)` rejects a NaN length as well as zero. An infinite `max_distance`
    // is allowed; only NaN is refused.
    if (!finite(origin) || !finite(direction) || !(length > 0.0f) || std::isnan(max_distance)) {
        log::error(fmt::format("physics world: raycast needs a finite origin, a non-zero finite direction and a "
                               "distance, got ({}, {}, {}), ({}, {}, {}) and {}",
                               origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, max_distance));
        return std::nullopt;
    }
    // A negative range is a plain miss and is not logged, while a range of 0 is still tested.
    if (max_distance < 0.0f) return std::nullopt;
    // Distances are in world units whatever the length of `direction`: (0, 0, 5) with a range of
    // 10 reaches 10 units, not 50.
    const glm::vec3 unit = direction / length;
    RayBest best;

    // Without grids every slot is scanned, so dead, disabled and unwanted trigger colliders must
    // be filtered here before the exact test.
    if (ws.def.broadphase == Broadphase::all_pairs) {
        for (std::uint32_t i = 0; i < ws.colliders.size(); ++i) {
            const ColliderSlot& c = ws.colliders[i];
            if (c.alive && c.enabled && (include_triggers || !c.is_trigger))
                ray_test(ws, i, origin, unit, max_distance, mask, best);
        }
    } else {
        ray_grid(ws, origin, unit, max_distance, mask, include_triggers, best);
    }
    if (best.slot == no_slot) return std::nullopt;
    RaycastHit hit;
    hit.collider = {best.slot, ws.colliders[best.slot].generation};
    hit.distance = best.distance;
    hit.point = origin + unit * best.distance;
    hit.normal = best.normal;
    return hit;
}

}  // namespace eng::physics
