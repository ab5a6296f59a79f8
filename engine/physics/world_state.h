#pragma once
// Internal: the data of a physics world and the helpers its parts share. `PhysicsWorld` owns one
// `WorldState`; the step's phases (body_solver.cpp, trigger_contacts.cpp) and the queries work on it.
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/cell_grid.h"
#include "engine/physics/contact_event.h"
#include "engine/physics/definitions.h"
#include "engine/physics/layer_table.h"
#include "engine/physics/world_shape.h"

namespace eng::physics {

inline constexpr std::uint32_t no_slot = 0xFFFFFFFFu;

// A free collider whose pose has not changed for this many steps moves to a static grid.
inline constexpr std::uint32_t steps_until_static = 8;

// Grid mode keeps one grid per layer, kind (solid or trigger) and mobility (static or moving).
inline constexpr int grid_kinds = 4;  // solid static, solid moving, trigger static, trigger moving
inline constexpr int grid_count = LayerTable::count * grid_kinds;
inline constexpr int grid_kind(bool is_trigger, bool moving) {
    return (is_trigger ? 2 : 0) + (moving ? 1 : 0);
}
inline constexpr int grid_index(int layer, int kind) {
    return layer * grid_kinds + kind;
}

// One overlapping collider in a trigger's contact list (grid mode). The other's generation and user
// data are copied so that the stays of a step read only the list.
struct ContactEntry {
    std::uint64_t other_seq;        // sort key: creation order of the other collider
    std::uint64_t other_user_data;  // refreshed whenever the pair is found again
    std::uint32_t other;            // its slot
    std::uint32_t other_generation;
    std::uint32_t other_epoch;  // its epoch when found; a different epoch means the contact ended silently
    std::uint32_t seen;         // the step it was last found overlapping
    bool fresh;                 // found this step for the first time: owes an enter
};

// Per slot, packed apart from the slots: read for every contact in every step.
struct SlotFlags {
    std::uint32_t epoch = 0;  // renewed whenever the collider's contacts must end without exits
    bool dirty = false;       // in WorldState::dirty; kept across reuse of the slot
};

// The fields the per-step loops read come first, so that they share one cache line.
struct alignas(64) ColliderSlot {
    std::uint64_t seq = 0;  // creation order
    std::uint64_t user_data = 0;
    std::uint32_t generation = 0;
    std::uint32_t body = no_slot;
    std::uint8_t layer = 0;
    bool alive = false;
    bool enabled = false;
    bool is_trigger = false;
    bool stays = true;  // its contacts raise stays (a pair does when either side wants them)
    // Kept across reuse of the slot: list memberships are told apart by `seq`.
    bool in_free_moving = false;     // in WorldState::free_moving
    bool in_trigger_order = false;   // an entry with this `seq` is in WorldState::trigger_order
    std::int16_t grid = -1;          // index into WorldState::grids, or -1
    std::uint32_t member_index = 0;  // position in WorldState::grids[grid].members
    std::uint32_t still_steps = 0;
    std::vector<ContactEntry> contacts;  // triggers, grid mode: overlapping colliders by creation order
    WorldShape world;
    Shape shape;
    Pose pose;  // world pose, or relative to the body
};

struct BodySlot {
    std::uint32_t generation = 0;
    bool alive = false;
    bool pushed = false;  // a character moved by the push-out of this step
    BodyType type = BodyType::dynamic;
    bool use_gravity = true;
    bool freeze[3] = {false, false, false};
    bool has_target = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 target_position{0.0f};
    glm::quat target_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t user_data = 0;
    std::vector<std::uint32_t> colliders;
};

// A trigger–collider pair overlapping after a step (all-pairs mode).
struct PairRecord {
    std::uint64_t trigger_seq;
    std::uint64_t other_seq;
    std::uint32_t trigger;
    std::uint32_t other;
    std::uint32_t trigger_epoch;
    std::uint32_t other_epoch;
};

struct WorldState {
    explicit WorldState(const WorldDef& d) : def(d) {}

    WorldDef def;
    LayerTable layers;
    std::uint64_t layers_version = 0;  // version of `layers` at the last step

    std::vector<ColliderSlot> colliders;
    // Per slot, packed for the broadphase's inner loops: the collider's bounds and the last query
    // that visited it.
    std::vector<Aabb> bounds;
    std::vector<std::uint32_t> stamps;
    std::vector<SlotFlags> flags;
    std::vector<std::uint32_t> free_colliders;
    std::vector<BodySlot> bodies;
    std::vector<std::uint32_t> free_bodies;
    std::uint64_t next_seq = 1;
    std::uint32_t next_epoch = 1;
    std::uint32_t step_stamp = 1;
    std::uint32_t query_stamp = 0;

    // Grid mode: a grid per layer and kind (see `grid_index`), rebuilt from its members when it is
    // next used after a member changed, and per kind the layers whose grid has members.
    struct Grid {
        CellGrid cells;
        std::vector<std::uint32_t> members;
        std::uint32_t dirty_members = 0;  // during the contact update: members in `dirty`
        bool stale = false;
    };
    std::array<Grid, grid_count> grids;
    std::array<LayerMask, grid_kinds> occupied{};
    std::vector<CellGrid::Item> items;
    std::vector<std::uint32_t> dirty;        // colliders whose contacts must be re-evaluated
    std::vector<std::pair<int, int>> pulls;  // contact update: (small grid, large grid) asked the other way
    std::vector<std::uint32_t> free_moving;  // body-less colliders in a moving grid, to settle
    std::vector<std::pair<std::uint64_t, std::uint32_t>> trigger_order;  // (seq, slot), by seq

    // All-pairs mode.
    std::vector<PairRecord> pairs;
    std::vector<PairRecord> next_pairs;

    std::vector<ContactEvent> events;
    std::size_t contact_count = 0;

    // Scratch, reused.
    std::vector<ContactEvent> enters;
    std::vector<std::uint32_t> candidates;
    std::vector<WorldShape> shapes;
    std::vector<std::uint32_t> solids;
    std::vector<std::uint32_t> moved_bodies;
    // Character push-out, per step: the characters' solids (their world shapes are moved along as
    // they are pushed, and placed anew from the body afterwards), the pairs of them that may touch,
    // and the other solids each may be pushed out of.
    struct CharacterSolid {
        std::uint32_t slot;
        std::uint32_t body;
        std::uint32_t first;  // the body's first solid in the list (a body's solids are adjacent)
    };
    std::vector<CharacterSolid> character_solids;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> character_pairs;  // indices into character_solids
    std::vector<std::pair<std::uint32_t, std::uint32_t>> character_obstacles;  // (index, collider slot)
    std::vector<std::uint32_t>
        character_index;  // per collider slot: its index in character_solids, or no_slot
    std::vector<std::uint32_t> character_bodies;
};

ColliderSlot* find(WorldState& ws, ColliderId id);
BodySlot* find(WorldState& ws, BodyId id);
std::uint32_t new_epoch(WorldState& ws);

// Re-derives the collider's world shape, updates its grid cells and marks it dirty; a free
// collider in a static grid moves to a moving one.
void refresh(WorldState& ws, std::uint32_t slot);
// `refresh` for every collider of the body.
void refresh_colliders(WorldState& ws, const BodySlot& b);
void mark_dirty(WorldState& ws, std::uint32_t slot);
void grid_insert(WorldState& ws, std::uint32_t slot);
void grid_remove(WorldState& ws, std::uint32_t slot);
// Ends every contact of the collider without exits (new epoch, own list cleared).
void end_contacts(WorldState& ws, std::uint32_t slot);
Pose world_pose_of(const WorldState& ws, const ColliderSlot& c);
// Moves free colliders that stood still long enough into the static grids.
void settle_static(WorldState& ws);

// Whether the pair may touch at all: layers collide and they are not parts of one body.
inline bool may_touch(const WorldState& ws, const ColliderSlot& a, const ColliderSlot& b) {
    if (a.body != no_slot && a.body == b.body) return false;
    return ws.layers.collides(a.layer, b.layer);
}

// Whether two colliders' shapes overlap; the arguments are put in creation order so the answer
// never depends on which side asks.
bool colliders_overlap(const ColliderSlot& a, const ColliderSlot& b);

std::uint32_t next_query_stamp(WorldState& ws);

// Rebuilds the grid `index` from its members.
void rebuild_grid(WorldState& ws, int index);

// The grid `index`, rebuilt first when it is stale.
inline const CellGrid& ready_grid(WorldState& ws, int index) {
    WorldState::Grid& grid = ws.grids[static_cast<std::size_t>(index)];
    if (grid.stale) rebuild_grid(ws, index);
    return grid.cells;
}

// Calls `f(grid)` for every grid of the selected kinds holding colliders on the layers of `mask`,
// each made ready first.
template <class F>
void for_grids(WorldState& ws, LayerMask mask, bool solids, bool triggers, F&& f) {
    for (int kind = solids ? 0 : 2; kind < (triggers ? 4 : 2); ++kind) {
        for (LayerMask layers = mask & ws.occupied[static_cast<std::size_t>(kind)]; layers != 0;
             layers &= layers - 1)
            f(ready_grid(ws, grid_index(std::countr_zero(layers), kind)));
    }
}

// Calls `f(slot)` once for every enabled collider of the selected kinds on the layers of `mask`
// whose bounds overlap `box`, in no particular order. `f` must not start another visit.
template <class F>
void visit_bounds(WorldState& ws, const Aabb& box, LayerMask mask, bool solids, bool triggers, F&& f) {
    if (ws.def.broadphase == Broadphase::all_pairs) {
        for (std::uint32_t i = 0; i < ws.colliders.size(); ++i) {
            const ColliderSlot& c = ws.colliders[i];
            if (!c.alive || !c.enabled || (c.is_trigger ? !triggers : !solids)) continue;
            if (LayerTable::contains(mask, c.layer) && overlaps(ws.bounds[i], box)) f(i);
        }
        return;
    }
    for_grids(ws, mask, solids, triggers, [&](const CellGrid& grid) { grid.query(box, f); });
}

}  // namespace eng::physics
