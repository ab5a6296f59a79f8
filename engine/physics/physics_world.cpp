/*
 * Implements the world and collider half of `PhysicsWorld` over one shared `WorldState`. An id is
 * a slot index plus a generation, so a stale id fails `find`, and the call then does nothing or
 * returns a default. Setters that alter a collider's placement, shape or role go through
 * `refresh`, while changes that only affect which pairs may touch go through `mark_dirty`. `step`
 * then moves the bodies and brings the contacts and events up to date from what was changed since
 * the step before.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/physics/body_solver.h"
#include "engine/physics/trigger_contacts.h"
#include "engine/physics/world_state.h"
#include "engine/platform/log.h"

namespace eng::physics {
namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Mends each bad setting on its own and keeps the good ones, so a bad cell size does not cost the
// caller its gravity. The constructor runs this before the state is built, so `WorldState` only
// sees checked values.
WorldDef checked(WorldDef def) {
    const WorldDef defaults;
    if (!finite(def.gravity)) {
        log::error(fmt::format("physics world: gravity ({}, {}, {}) is not finite; using the default",
                               def.gravity.x, def.gravity.y, def.gravity.z));
        def.gravity = defaults.gravity;
    }
    // The finite test is needed beside `<= 0`, because NaN compares false with everything and
    // would slip through.
    if (!std::isfinite(def.cell_size) || def.cell_size <= 0.0f) {
        log::error(fmt::format("physics world: cell size {} must be finite and > 0; using {}", def.cell_size,
                               defaults.cell_size));
        def.cell_size = defaults.cell_size;
    }
    // An enum can hold an integer that names no enumerator, for example after a cast, so the value
    // is compared with both known modes.
    if (def.broadphase != Broadphase::grid && def.broadphase != Broadphase::all_pairs) {
        log::error(fmt::format("physics world: unknown broadphase {}; using the grid",
                               static_cast<int>(def.broadphase)));
        def.broadphase = Broadphase::grid;
    }
    if (def.solver_iterations < 1) {
        log::error(fmt::format("physics world: solver iterations {} must be >= 1; using {}", def.solver_iterations,
                               defaults.solver_iterations));
        def.solver_iterations = defaults.solver_iterations;
    }
    return def;
}

// The quick form of `validate(pose)`, for the per-step path.
bool plausible(const Pose& p) {
    const glm::quat& q = p.rotation;
    return finite(p.position) && finite(p.scale) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w) && (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 0.0f);
}

bool layer_in_range(int layer) { return layer >= 0 && layer < LayerTable::count; }

}  // namespace

// The table's version is recorded at once, so the first step marks all colliders dirty only if the
// layers were changed after construction.
PhysicsWorld::PhysicsWorld(const WorldDef& def) : state_(std::make_unique<WorldState>(checked(def))) {
    state_->layers_version = state_->layers.version();
}

// Defined here because the header only declares `WorldState`, and `unique_ptr` needs the complete
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

LayerTable& PhysicsWorld::layers() { return state_->layers; }
const LayerTable& PhysicsWorld::layers() const { return state_->layers; }

void PhysicsWorld::set_gravity(const glm::vec3& gravity) {
    if (!finite(gravity)) {
        log::error(fmt::format("physics world: gravity ({}, {}, {}) is not finite", gravity.x, gravity.y, gravity.z));
        return;
    }
    state_->def.gravity = gravity;
}

glm::vec3 PhysicsWorld::gravity() const { return state_->def.gravity; }
Broadphase PhysicsWorld::broadphase() const { return state_->def.broadphase; }

// A bad `dt` returns before anything is touched, so the last step's events and contacts stay
// readable.
void PhysicsWorld::step(float dt) {
    WorldState& ws = *state_;
    if (!std::isfinite(dt) || dt <= 0.0f) {
        log::error(fmt::format("physics world: step time {} must be finite and > 0", dt));
        return;
    }
    if (ws.layers.version() != ws.layers_version) {
        // The matrix changed: every pair must be judged again.
        ws.layers_version = ws.layers.version();
        // Free slots and disabled colliders are passed over; `set_enabled` refreshes a collider
        // when it comes back.
        for (std::uint32_t i = 0; i < ws.colliders.size(); ++i)
            if (ws.colliders[i].alive && ws.colliders[i].enabled) mark_dirty(ws, i);
    }
    // The order matters: kinematic and character bodies reach their targets before characters are
    // pushed, and contacts are updated after all motion, so events describe the positions at the
    // end of the step.
    solve_dynamic_bodies(ws, dt);
    follow_kinematic_bodies(ws, dt);
    push_characters(ws, dt);
    update_contacts(ws);
    settle_static(ws);
    // When the counter wraps it skips 0, the value a new entry of `stamps` starts with.
    if (++ws.step_stamp == 0) ws.step_stamp = 1;
}

std::span<const ContactEvent> PhysicsWorld::contact_events() const { return state_->events; }
std::size_t PhysicsWorld::contact_count() const { return state_->contact_count; }

// -- Colliders ---------------------------------------------------------------------------------------

ColliderId PhysicsWorld::create_collider(const ColliderDef& def) {
    // The checks run in turn and the first problem found is the one reported. No slot is taken
    // until all have passed, so a refused definition leaves the world unchanged.
    WorldState& ws = *state_;
    std::string problem = validate(def.shape);
    if (problem.empty()) problem = validate(def.pose);
    if (problem.empty() && !layer_in_range(def.layer))
        problem = fmt::format("layer {} is outside 0 to 31", def.layer);
    if (problem.empty() && !def.body.is_null() && !find(ws, def.body))
        problem = fmt::format("body {}:{} does not exist", def.body.index, def.body.generation);
    if (!problem.empty()) {
        log::error(fmt::format("physics world: cannot create collider: {}", problem));
        return {};
    }

    std::uint32_t slot;
    // A freed slot is reused, last freed first, and keeps the generation `destroy_collider` gave
    // it. A new slot must grow `colliders`, `bounds`, `stamps`, `flags` and `character_index`
    // together, since one index serves them all.
    if (!ws.free_colliders.empty()) {
        slot = ws.free_colliders.back();
        ws.free_colliders.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(ws.colliders.size());
        ws.colliders.emplace_back();
        ws.colliders.back().generation = 1;
        ws.bounds.emplace_back();
        ws.stamps.push_back(0);
        ws.flags.emplace_back();
        ws.character_index.push_back(no_slot);
    }
    // Taken only after the arrays have grown, because growth may move the slots and leave an
    // earlier reference dangling.
    ColliderSlot& c = ws.colliders[slot];
    c.alive = true;
    c.enabled = def.enabled;
    c.is_trigger = def.is_trigger;
    c.in_trigger_order = false;
    // A negative value means the collider is not in the grid, which is how `set_layer` reads it.
    c.grid = -1;
    c.layer = static_cast<std::uint8_t>(def.layer);
    ws.flags[slot].epoch = new_epoch(ws);
    c.body = def.body.is_null() ? no_slot : def.body.index;
    c.still_steps = 0;
    // `seq` gives the creation order, which slot numbers cannot. If A takes slot 0 and B slot 1,
    // and A is destroyed, a new C gets slot 0 again but a higher `seq` than B.
    c.seq = ws.next_seq++;
    c.user_data = def.user_data;
    c.shape = def.shape;
    c.pose = def.pose;
    c.stays = def.stays;
    c.contacts.clear();
    // Room for a typical crowd up front, so that lists rarely grow once a scene runs.
    if (c.is_trigger) c.contacts.reserve(16);
    if (c.body != no_slot) ws.bodies[c.body].colliders.push_back(slot);
    refresh(ws, slot);
    if (c.is_trigger && ws.def.broadphase == Broadphase::grid) {
        // Appending keeps the list sorted, because this `seq` is the highest handed out so far.
        ws.trigger_order.emplace_back(c.seq, slot);
        c.in_trigger_order = true;
    }
    return {slot, c.generation};
}

// Contacts, the grid entry and the body link are undone while the slot is still alive; only then
// is it marked dead and offered for reuse.
void PhysicsWorld::destroy_collider(ColliderId id) {
    WorldState& ws = *state_;
    ColliderSlot* c = find(ws, id);
    if (!c) return;
    end_contacts(ws, id.index);
    grid_remove(ws, id.index);
    if (c->body != no_slot) {
        auto& list = ws.bodies[c->body].colliders;
        // The result of `find` is used unchecked, relying on the rule that a collider with a body
        // is listed in that body exactly once. Code that changes `body` must change the list with
        // it.
        list.erase(std::find(list.begin(), list.end(), id.index));
        c->body = no_slot;
    }
    c->alive = false;
    c->enabled = false;
    // The new generation invalidates the ids already handed out: after slot 5 goes from generation
    // 1 to 2, id 5:1 no longer matches. A wrap to 0 becomes 1, so a slot never carries generation
    // 0.
    if (++c->generation == 0) c->generation = 1;
    ws.free_colliders.push_back(id.index);
}

bool PhysicsWorld::is_valid(ColliderId id) const { return find(*state_, id) != nullptr; }

void PhysicsWorld::set_enabled(ColliderId id, bool enabled) {
    WorldState& ws = *state_;
    ColliderSlot* c = find(ws, id);
    if (!c || c->enabled == enabled) return;
    // The flag is set before `refresh` and cleared only after the contacts and grid entry are
    // gone, so the helpers see an enabled collider in both directions.
    if (enabled) {
        c->enabled = true;
        refresh(ws, id.index);
    } else {
        end_contacts(ws, id.index);
        grid_remove(ws, id.index);
        c->enabled = false;
    }
}

bool PhysicsWorld::is_enabled(ColliderId id) const {
    const ColliderSlot* c = find(*state_, id);
    return c && c->enabled;
}

void PhysicsWorld::set_trigger(ColliderId id, bool is_trigger) {
    WorldState& ws = *state_;
    ColliderSlot* c = find(ws, id);
    if (!c || c->is_trigger == is_trigger) return;
    // Contacts and the grid entry are removed while the collider still has its old role; `refresh`
    // then places it in the new one.
    end_contacts(ws, id.index);
    grid_remove(ws, id.index);
    c->is_trigger = is_trigger;
    if (is_trigger) c->contacts.reserve(16);
    // `in_trigger_order` prevents a second entry when a collider that is still listed becomes a
    // trigger again.
    if (is_trigger && ws.def.broadphase == Broadphase::grid && !c->in_trigger_order) {
        const std::pair<std::uint64_t, std::uint32_t> entry(c->seq, id.index);
        // The collider may be older than triggers already listed, so it goes in at its sorted
        // place: with `seq` values 2, 5 and 9 listed, one with 4 lands before 5.
        ws.trigger_order.insert(std::lower_bound(ws.trigger_order.begin(), ws.trigger_order.end(), entry), entry);
        c->in_trigger_order = true;
    }
    refresh(ws, id.index);
}

bool PhysicsWorld::is_trigger(ColliderId id) const {
    const ColliderSlot* c = find(*state_, id);
    return c && c->is_trigger;
}

void PhysicsWorld::set_layer(ColliderId id, int layer) {
    WorldState& ws = *state_;
    ColliderSlot* c = find(ws, id);
    if (!c) return;
    if (!layer_in_range(layer)) {
        log::error(fmt::format("physics world: cannot set layer {} on collider {}: layers are 0 to 31", layer, id.index));
        return;
    }
    if (c->layer == layer) return;
    // The grid entry is taken out under the old layer and put back under the new one. Contacts are
    // not ended here as in `set_trigger`; the collider is marked dirty so that the next step
    // judges its pairs again and can raise exits.
    const bool in_grid = c->grid >= 0;
    if (in_grid) grid_remove(ws, id.index);
    c->layer = static_cast<std::uint8_t>(layer);
    if (in_grid) grid_insert(ws, id.index);
    if (c->enabled) mark_dirty(ws, id.index);
}

int PhysicsWorld::layer(ColliderId id) const {
    const ColliderSlot* c = find(*state_, id);
    return c ? c->layer : 0;
}

void PhysicsWorld::set_shape(ColliderId id, const Shape& shape) {
    WorldState& ws = *state_;
    ColliderSlot* c = find(ws, id);
    if (!c) return;
    if (const std::string problem = validate(shape); !problem.empty()) {
        log::error(fmt::format("physics world: cannot set the shape of collider {}: {}", id.index, problem));
        return;
    }
    // Reached only with a valid shape; a refused one leaves the old shape and its placement in
    // force.
    c->shape = shape;
    refresh(ws, id.index);
}

Shape PhysicsWorld::shape(ColliderId id) const {
    const ColliderSlot* c = find(*state_, id);
    return c ? c->shape : Shape{};
}

void PhysicsWorld::set_pose(ColliderId id, const Pose& pose) {
    WorldState& ws = *state_;
    ColliderSlot* c = find(ws, id);
    // An unchanged pose returns before any check or refresh, which keeps it cheap to set poses
    // every step.
    if (!c || same_pose(c->pose, pose)) return;
    if (!plausible(pose)) {
        // The full `validate` runs only after the quick test has failed, to supply the text of the
        // error.
        log::error(fmt::format("physics world: cannot place collider {}: {}", id.index, validate(pose)));
        return;
    }
    c->pose = pose;
    refresh(ws, id.index);
}

Pose PhysicsWorld::pose(ColliderId id) const {
    const ColliderSlot* c = find(*state_, id);
    return c ? c->pose : Pose{};
}

Pose PhysicsWorld::world_pose(ColliderId id) const {
    const ColliderSlot* c = find(*state_, id);
    return c ? world_pose_of(*state_, *c) : Pose{};
}

Aabb PhysicsWorld::bounds(ColliderId id) const {
    const ColliderSlot* c = find(*state_, id);
    // Reads the box stored at the last placement and computes nothing.
    return c ? c->world.bounds : Aabb{};
}

void PhysicsWorld::set_stays(ColliderId id, bool stays) {
    if (ColliderSlot* c = find(*state_, id)) c->stays = stays;
}

bool PhysicsWorld::stays(ColliderId id) const {
    const ColliderSlot* c = find(*state_, id);
    return c && c->stays;
}

void PhysicsWorld::set_user_data(ColliderId id, std::uint64_t user_data) {
    ColliderSlot* c = find(*state_, id);
    if (!c || c->user_data == user_data) return;
    c->user_data = user_data;
    // Contact lists keep a copy of the other collider's user data; finding the pairs again refreshes it.
    if (c->enabled) mark_dirty(*state_, id.index);
}

std::uint64_t PhysicsWorld::user_data(ColliderId id) const {
    const ColliderSlot* c = find(*state_, id);
    return c ? c->user_data : 0;
}

void PhysicsWorld::set_body(ColliderId id, BodyId body) {
    WorldState& ws = *state_;
    ColliderSlot* c = find(ws, id);
    if (!c) return;
    BodySlot* b = find(ws, body);
    // A null id is a request to detach, so a missing body is an error only when the id is not
    // null.
    if (!body.is_null() && !b) {
        log::error(fmt::format("physics world: cannot attach collider {} to body {}:{}: no such body", id.index,
                               body.index, body.generation));
        return;
    }
    const std::uint32_t target = b ? body.index : no_slot;
    if (c->body == target) return;
    // The world pose must be read before `body` changes, since it depends on the old body. With
    // the new body at (10, 0, 0), unrotated, a collider at (12, 0, 0) in the world gets the
    // relative position (2, 0, 0) and does not move.
    const Pose world = world_pose_of(ws, *c);
    if (c->body != no_slot) {
        auto& list = ws.bodies[c->body].colliders;
        list.erase(std::find(list.begin(), list.end(), id.index));
    }
    c->body = target;
    if (b) {
        c->pose = relative(b->position, b->rotation, world);
        b->colliders.push_back(id.index);
    } else {
        c->pose = world;
    }
    refresh(ws, id.index);
}

BodyId PhysicsWorld::body(ColliderId id) const {
    const ColliderSlot* c = find(*state_, id);
    if (!c || c->body == no_slot) return {};
    // The slot stores only the body's index, so the id is completed with that body's current
    // generation.
    return {c->body, state_->bodies[c->body].generation};
}

}  // namespace eng::physics
