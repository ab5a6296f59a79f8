/*
 * Keeps what is derived from a collider's pose current: its world shape, bounds, grid membership
 * and dirty mark. A pose change enters through refresh or refresh_colliders, which re-place the
 * shape and, in grid mode, move an enabled slot to the grid its layer and kind now call for. Grids
 * are only flagged stale by such changes and get rebuilt when next asked for. settle_static works
 * in the opposite direction, moving free colliders that stay still into static grids.
 */
#include "engine/physics/world_state.h"

#include <algorithm>
#include <cstring>

#include "engine/physics/narrowphase.h"

namespace eng::physics {
namespace {

bool grid_mode(const WorldState& ws) {
    return ws.def.broadphase == Broadphase::grid;
}

// A collider on a body counts as moving even at rest, so grid_for gives static grids only to free
// ones.
bool is_moving(const ColliderSlot& c) {
    return c.body != no_slot || c.still_steps < steps_until_static;
}

std::int16_t grid_for(const ColliderSlot& c) {
    return static_cast<std::int16_t>(grid_index(c.layer, grid_kind(c.is_trigger, is_moving(c))));
}

LayerMask& occupied_of(WorldState& ws, std::int16_t grid) {
    // The index is layer * 4 + kind, so grid 14 gives kind 2 (static trigger) on layer 3.
    return ws.occupied[static_cast<std::size_t>(grid % grid_kinds)];
}

// Free colliders in a moving grid are listed so that they can settle into a static one.
void track_free_moving(WorldState& ws, std::uint32_t slot) {
    ColliderSlot& c = ws.colliders[slot];
    if (c.grid >= 0 && c.body == no_slot && is_moving(c) && !c.in_free_moving) {
        c.in_free_moving = true;
        ws.free_moving.push_back(slot);
    }
}

}  // namespace

void grid_insert(WorldState& ws, std::uint32_t slot) {
    if (!grid_mode(ws)) return;
    ColliderSlot& c = ws.colliders[slot];
    // The slot must not be in a grid already, or its old member entry would stay behind with
    // nothing pointing at it.
    c.grid = grid_for(c);
    WorldState::Grid& grid = ws.grids[static_cast<std::size_t>(c.grid)];
    c.member_index = static_cast<std::uint32_t>(grid.members.size());
    grid.members.push_back(slot);
    grid.stale = true;
    occupied_of(ws, c.grid) |= LayerTable::bit(c.layer);
    track_free_moving(ws, slot);
}

ColliderSlot* find(WorldState& ws, ColliderId id) {
    if (id.is_null() || id.index >= ws.colliders.size()) return nullptr;
    ColliderSlot& c = ws.colliders[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

BodySlot* find(WorldState& ws, BodyId id) {
    if (id.is_null() || id.index >= ws.bodies.size()) return nullptr;
    BodySlot& b = ws.bodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

std::uint32_t new_epoch(WorldState& ws) {
    // After wrapping, 0 is skipped, so no new epoch equals the one a fresh SlotFlags starts with.
    if (ws.next_epoch == 0) ws.next_epoch = 1;
    return ws.next_epoch++;
}

void mark_dirty(WorldState& ws, std::uint32_t slot) {
    SlotFlags& f = ws.flags[slot];
    if (f.dirty) return;
    f.dirty = true;
    ws.dirty.push_back(slot);
}

void grid_remove(WorldState& ws, std::uint32_t slot) {
    ColliderSlot& c = ws.colliders[slot];
    if (c.grid < 0) return;
    WorldState::Grid& grid = ws.grids[static_cast<std::size_t>(c.grid)];
    // The last member fills the gap, so no order is kept: removing 4 from {4, 7, 9} leaves {9, 7},
    // with 9 now at index 0.
    const std::uint32_t last = grid.members.back();
    grid.members[c.member_index] = last;
    ws.colliders[last].member_index = c.member_index;
    grid.members.pop_back();
    grid.stale = true;
    if (grid.members.empty()) occupied_of(ws, c.grid) &= ~LayerTable::bit(c.grid / grid_kinds);
    c.grid = -1;
}

namespace {

// `refresh` with the collider's world pose given.
void refresh_at(WorldState& ws, std::uint32_t slot, const Pose& world) {
    ColliderSlot& c = ws.colliders[slot];
    place(c.world, c.shape, world);
    ws.bounds[slot] = c.world.bounds;
    // Reset before grid_for is asked, so a settled free collider counts as moving again and
    // changes grid below.
    c.still_steps = 0;
    if (!c.enabled) return;
    if (grid_mode(ws)) {
        if (c.grid != grid_for(c)) {
            grid_remove(ws, slot);
            grid_insert(ws, slot);
        } else {
            // Membership is unchanged but the bounds may not be, so the cells must still be
            // rebuilt.
            ws.grids[static_cast<std::size_t>(c.grid)].stale = true;
            track_free_moving(ws, slot);
        }
    }
    mark_dirty(ws, slot);
}

bool same_bits(const Pose& a, const Pose& b) {
    return std::memcmp(&a, &b, sizeof(Pose)) == 0;
}

}  // namespace

void refresh(WorldState& ws, std::uint32_t slot) {
    const ColliderSlot& c = ws.colliders[slot];
    refresh_at(ws, slot, c.body == no_slot ? c.pose : world_pose_of(ws, c));
}

void refresh_colliders(WorldState& ws, const BodySlot& b) {
    // Colliders of one body often share their pose relative to it (a body's shape and a volume on
    // it): their world pose is composed once.
    const Pose* local = nullptr;
    Pose world;
    for (const std::uint32_t slot : b.colliders) {
        const Pose& pose = ws.colliders[slot].pose;
        // Only the last composed pose is remembered: poses A, A, B, A compose three times.
        if (local == nullptr || !same_bits(*local, pose)) {
            world = compose(b.position, b.rotation, pose);
            local = &pose;
        }
        refresh_at(ws, slot, world);
    }
}

void rebuild_grid(WorldState& ws, int index) {
    WorldState::Grid& grid = ws.grids[static_cast<std::size_t>(index)];
    ws.items.clear();
    for (const std::uint32_t slot : grid.members)
        ws.items.push_back({ws.bounds[slot], slot});
    grid.cells.build(ws.items, ws.def.cell_size);
    grid.stale = false;
}

void end_contacts(WorldState& ws, std::uint32_t slot) {
    // Entries in other colliders' lists recorded the old epoch and stop matching, so those lists
    // need no search.
    ws.flags[slot].epoch = new_epoch(ws);
    ws.colliders[slot].contacts.clear();
}

Pose world_pose_of(const WorldState& ws, const ColliderSlot& c) {
    if (c.body == no_slot) return c.pose;
    const BodySlot& b = ws.bodies[c.body];
    return compose(b.position, b.rotation, c.pose);
}

void settle_static(WorldState& ws) {
    std::size_t kept = 0;
    for (const std::uint32_t slot : ws.free_moving) {
        ColliderSlot& c = ws.colliders[slot];
        if (!c.alive || !c.enabled || c.body != no_slot || c.grid < 0 || !is_moving(c)) {
            c.in_free_moving = false;
            continue;
        }
        if (++c.still_steps >= steps_until_static) {
            c.in_free_moving = false;
            // is_moving is false by now, so the slot lands in a static grid and track_free_moving
            // does not append to the list being iterated.
            grid_remove(ws, slot);
            grid_insert(ws, slot);
            continue;
        }
        ws.free_moving[kept++] = slot;
    }
    ws.free_moving.resize(kept);
}

bool colliders_overlap(const ColliderSlot& a, const ColliderSlot& b) {
    return a.seq < b.seq ? shapes_overlap(a.world, b.world) : shapes_overlap(b.world, a.world);
}

std::uint32_t next_query_stamp(WorldState& ws) {
    // On wrap-around old stamps could equal new ones, so all are cleared and counting restarts at
    // 1.
    if (++ws.query_stamp == 0) {
        std::fill(ws.stamps.begin(), ws.stamps.end(), 0u);
        ws.query_stamp = 1;
    }
    return ws.query_stamp;
}

}  // namespace eng::physics
