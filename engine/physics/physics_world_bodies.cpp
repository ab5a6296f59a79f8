// The body half of PhysicsWorld's interface.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"
#include "engine/platform/log.h"

namespace eng::physics {
namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Rejects integers cast to `BodyType` that name none of the three types, before such a value can
// be stored.
bool known(BodyType type) {
    return type == BodyType::dynamic || type == BodyType::kinematic || type == BodyType::character;
}

// The quick test, for the per-step path: finite, and a rotation that is not the zero quaternion.
bool plausible_placement(const glm::vec3& position, const glm::quat& rotation) {
    // The last test is needed because a zero quaternion is finite yet describes no rotation. Any
    // other length passes, since the callers normalise what they store.
    return finite(position) && std::isfinite(rotation.x) && std::isfinite(rotation.y) &&
           std::isfinite(rotation.z) && std::isfinite(rotation.w) &&
           (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f || rotation.w != 0.0f);
}

// Returns an empty string for a good placement. Otherwise it puts the two values into a default
// `Pose`, so that `validate` can word the problem.
std::string check_placement(const glm::vec3& position, const glm::quat& rotation) {
    if (plausible_placement(position, rotation)) return {};
    Pose pose;
    pose.position = position;
    pose.rotation = rotation;
    return validate(pose);
}

}  // namespace

BodyId PhysicsWorld::create_body(const BodyDef& def) {
    WorldState& ws = *state_;
    // As with colliders, the first problem found is reported and nothing is changed before all
    // checks have passed.
    std::string problem = check_placement(def.position, def.rotation);
    if (problem.empty() && !finite(def.velocity))
        problem = fmt::format("velocity ({}, {}, {}) is not finite", def.velocity.x, def.velocity.y,
                              def.velocity.z);
    if (problem.empty() && !known(def.type))
        problem = fmt::format("unknown body type {}", static_cast<int>(def.type));
    if (!problem.empty()) {
        log::error(fmt::format("physics world: cannot create body: {}", problem));
        return {};
    }
    std::uint32_t slot;
    // A reused slot keeps the generation `destroy_body` gave it, so ids of its former body stay
    // invalid. The fields below are all set again, because the slot still holds that body's
    // values.
    if (!ws.free_bodies.empty()) {
        slot = ws.free_bodies.back();
        ws.free_bodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(ws.bodies.size());
        ws.bodies.emplace_back();
        ws.bodies.back().generation = 1;
    }
    BodySlot& b = ws.bodies[slot];
    b.alive = true;
    b.type = def.type;
    b.use_gravity = def.use_gravity;
    b.freeze[0] = def.freeze_x;
    b.freeze[1] = def.freeze_y;
    b.freeze[2] = def.freeze_z;
    b.has_target = false;
    b.position = def.position;
    // Stored rotations have unit length: a given (w 2, x 0, y 0, z 0) becomes (1, 0, 0, 0).
    // `set_body_pose` relies on this when it compares.
    b.rotation = glm::normalize(def.rotation);
    b.velocity = def.velocity;
    b.user_data = def.user_data;
    b.colliders.clear();
    return {slot, b.generation};
}

void PhysicsWorld::destroy_body(BodyId id) {
    WorldState& ws = *state_;
    BodySlot* b = find(ws, id);
    if (!b) return;
    // Detaches directly instead of calling `set_body`, which would erase from the very list this
    // loop walks.
    for (const std::uint32_t slot : b->colliders) {
        ColliderSlot& c = ws.colliders[slot];
        // Must come before `body` is cleared, because the world pose is worked out from the body's
        // pose. Afterwards the collider's own pose is its world pose.
        c.pose = world_pose_of(ws, c);
        c.body = no_slot;
        refresh(ws, slot);
    }
    b->colliders.clear();
    b->alive = false;
    // Makes the old ids fail `find`; a wrap to 0 becomes 1, as for colliders.
    if (++b->generation == 0) b->generation = 1;
    ws.free_bodies.push_back(id.index);
}

bool PhysicsWorld::is_valid(BodyId id) const {
    return find(*state_, id) != nullptr;
}

void PhysicsWorld::set_body_pose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    WorldState& ws = *state_;
    BodySlot* b = find(ws, id);
    if (!b) return;
    if (!plausible_placement(position, rotation)) {
        const std::string problem = check_placement(position, rotation);
        log::error(fmt::format("physics world: cannot place body {}: {}", id.index, problem));
        return;
    }
    // Normalised before the comparison, because the stored rotation is. Otherwise the same
    // rotation given at another length would look like a change and refresh the colliders for
    // nothing.
    const glm::quat r = glm::normalize(rotation);
    if (b->position == position && b->rotation == r) return;
    b->position = position;
    b->rotation = r;
    // Collider poses are relative to the body, so they stay as they are; only what was derived
    // from the body's pose has to be brought up to date.
    refresh_colliders(ws, *b);
}

void PhysicsWorld::move_kinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    WorldState& ws = *state_;
    BodySlot* b = find(ws, id);
    // A dynamic body is turned away without an error, as its motion comes from its velocity.
    if (!b || b->type == BodyType::dynamic) return;
    if (!plausible_placement(position, rotation)) {
        const std::string problem = check_placement(position, rotation);
        log::error(fmt::format("physics world: cannot move kinematic body {}: {}", id.index, problem));
        return;
    }
    // Only the target is recorded; the body and its colliders stay put until the next `step`. A
    // second call before that step replaces the first target.
    b->has_target = true;
    b->target_position = position;
    b->target_rotation = glm::normalize(rotation);
}

glm::vec3 PhysicsWorld::position(BodyId id) const {
    const BodySlot* b = find(*state_, id);
    return b ? b->position : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::rotation(BodyId id) const {
    const BodySlot* b = find(*state_, id);
    // glm's constructor takes w first, so this is the identity rotation.
    return b ? b->rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::set_velocity(BodyId id, const glm::vec3& velocity) {
    BodySlot* b = find(*state_, id);
    if (!b) return;
    if (!finite(velocity)) {
        log::error(fmt::format("physics world: velocity ({}, {}, {}) of body {} is not finite", velocity.x,
                               velocity.y, velocity.z, id.index));
        return;
    }
    // Stored for any body type, and a refused value leaves the old velocity in place.
    b->velocity = velocity;
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    const BodySlot* b = find(*state_, id);
    return b ? b->velocity : glm::vec3(0.0f);
}

void PhysicsWorld::set_body_type(BodyId id, BodyType type) {
    BodySlot* b = find(*state_, id);
    if (!b) return;
    if (!known(type)) {
        log::error(
            fmt::format("physics world: unknown body type {} for body {}", static_cast<int>(type), id.index));
        return;
    }
    b->type = type;
    // Drops a target that was set but not yet reached, so it cannot take effect under the new
    // type. This happens even when the type is the same as before; position and velocity are kept.
    b->has_target = false;
}

BodyType PhysicsWorld::body_type(BodyId id) const {
    const BodySlot* b = find(*state_, id);
    // An invalid id also reads as dynamic, so use `is_valid` to tell the two apart.
    return b ? b->type : BodyType::dynamic;
}

void PhysicsWorld::set_use_gravity(BodyId id, bool use_gravity) {
    if (BodySlot* b = find(*state_, id)) b->use_gravity = use_gravity;
}

bool PhysicsWorld::use_gravity(BodyId id) const {
    const BodySlot* b = find(*state_, id);
    return b && b->use_gravity;
}

void PhysicsWorld::set_freeze(BodyId id, bool freeze_x, bool freeze_y, bool freeze_z) {
    // All three axes are replaced on each call, so pass the current value for an axis that should
    // keep its state.
    if (BodySlot* b = find(*state_, id)) {
        b->freeze[0] = freeze_x;
        b->freeze[1] = freeze_y;
        b->freeze[2] = freeze_z;
    }
}

void PhysicsWorld::set_body_user_data(BodyId id, std::uint64_t user_data) {
    // Unlike a collider's user data, this marks nothing dirty.
    if (BodySlot* b = find(*state_, id)) b->user_data = user_data;
}

std::uint64_t PhysicsWorld::body_user_data(BodyId id) const {
    const BodySlot* b = find(*state_, id);
    return b ? b->user_data : 0;
}

}  // namespace eng::physics
