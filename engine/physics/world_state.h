#pragma once
// Internal: the data of a physics world and the helpers its parts share. `PhysicsWorld` owns one
// `WorldState`; the step's phases (body_solver.cpp, trigger_contacts.cpp) and the queries work on it.
#include <array>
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

// One overlapping collider in a trigger's contact list (grid mode). The other's generation and user
// data are copied so that the stays of a step read only the list.
struct ContactEntry {
    std::uint64_t other_seq;         // sort key: creation order of the other collider
    std::uint64_t other_user_data;   // refreshed whenever the pair is found again
    std::uint32_t other;             // its slot
    std::uint32_t other_generation;
    std::uint32_t other_epoch;       // its epoch when found; a different epoch means the contact ended silently
    std::uint32_t seen;              // the step it was last found overlapping
    bool fresh;                      // found this step for the first time: owes an enter
};

// A static collider near a moving one, with where the moving one last sat in its contact list.
struct NearEntry {
    std::uint32_t slot;
    std::uint32_t hint;  // index into the static trigger's `contacts`; checked before use
};

// Per slot, packed apart from the slots: read for every contact in every step.
struct SlotFlags {
    std::uint32_t epoch = 0;  // renewed whenever the collider's contacts must end without exits
    bool dirty = false;       // in WorldState::dirty; kept across reuse of the slot
};

// The fields the per-step loops read come first, so that they share one cache line.
struct alignas(64) ColliderSlot {
    std::uint64_t seq = 0;          // creation order
    std::uint64_t user_data = 0;
    std::uint32_t generation = 0;
    std::uint32_t body = no_slot;
    std::uint8_t layer = 0;
    bool alive = false;
    bool enabled = false;
    bool is_trigger = false;
    // Kept across reuse of the slot: list memberships are told apart by `seq`.
    bool in_free_moving = false;    // in WorldState::free_moving
    bool in_trigger_order = false;  // an entry with this `seq` is in WorldState::trigger_order
    std::int8_t grid = -1;          // index into WorldState::grids, or -1
    std::uint32_t member_index = 0; // position in WorldState::members[grid]
    std::uint32_t still_steps = 0;
    std::uint32_t near_version = 0; // WorldState::static_version when `near_static` was gathered; 0 = never
    std::vector<ContactEntry> contacts;      // triggers, grid mode: overlapping colliders by creation order
    std::vector<NearEntry> near_static;      // grid mode: static colliders whose bounds meet `fat`
    Aabb fat;                       // bounds plus a margin, when `near_static` was gathered
    WorldShape world;
    Shape shape;
    Pose pose;                      // world pose, or relative to the body
};

struct BodySlot {
    std::uint32_t generation = 0;
    bool alive = false;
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

    // Grid mode: [solid static, solid moving, trigger static, trigger moving]. A grid is rebuilt
    // from its members when it is next used after a member changed.
    std::array<CellGrid, 4> grids;
    std::array<std::vector<std::uint32_t>, 4> members;
    std::array<bool, 4> stale{};
    std::uint32_t static_version = 1;  // changes whenever a static grid's membership changes
    std::vector<CellGrid::Item> items;
    std::vector<std::uint32_t> dirty;        // colliders whose contacts must be re-evaluated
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
};

ColliderSlot* find(WorldState& ws, ColliderId id);
BodySlot* find(WorldState& ws, BodyId id);
std::uint32_t new_epoch(WorldState& ws);

// Re-derives the collider's world shape, updates its grid cells and marks it dirty; a free
// collider in a static grid moves to a moving one.
void refresh(WorldState& ws, std::uint32_t slot);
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

// Rebuilds the stale grids among the selected kinds.
void ensure_grids(WorldState& ws, bool solids, bool triggers);

// Calls `f(slot)` once for every enabled collider of the selected kinds whose bounds overlap `box`,
// in no particular order. `f` must not start another visit.
template <class F>
void visit_bounds(WorldState& ws, const Aabb& box, bool solids, bool triggers, F&& f) {
    if (ws.def.broadphase == Broadphase::all_pairs) {
        for (std::uint32_t i = 0; i < ws.colliders.size(); ++i) {
            const ColliderSlot& c = ws.colliders[i];
            if (!c.alive || !c.enabled || (c.is_trigger ? !triggers : !solids)) continue;
            if (overlaps(ws.bounds[i], box)) f(i);
        }
        return;
    }
    ensure_grids(ws, solids, triggers);
    for (std::size_t g = solids ? 0 : 2; g < (triggers ? 4u : 2u); ++g) ws.grids[g].query(box, f);
}

}  // namespace eng::physics
