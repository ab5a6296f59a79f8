/*
 * Mirrors Body and Collider components into a physics world and carries the results back. Each
 * component keeps the values last handed to the world, and a step compares against them so that
 * only differences are sent. A step syncs bodies and then colliders, advances the world, writes
 * resolved positions to the transforms and finally calls the trigger hooks. The world knows
 * components only as packed handles in its user data, which are resolved again for every event and
 * query result. The attachment counter, raised when bodies come or go, tells colliders to recheck
 * which body they belong to.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/type_info.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace eng {
namespace {

// The index fills the high 32 bits and the generation the low ones, as unpack expects: index 5,
// generation 2 becomes 0x0000000500000002.
std::uint64_t pack(const Object& o) {
    const Handle h = o.handle();
    return (std::uint64_t{h.index} << 32) | h.generation;
}

bool same_shape(const physics::Shape& a, const physics::Shape& b) {
    // The alternatives must match first, because std::get below throws when b holds another type.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& x) {
            const auto& y = std::get<std::decay_t<decltype(x)>>(b);
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, physics::Sphere>) {
                return x.center == y.center && x.radius == y.radius;
            } else if constexpr (std::is_same_v<std::decay_t<decltype(x)>, physics::Box>) {
                return x.center == y.center && x.half_extents == y.half_extents;
            } else {
                return x.center == y.center && x.radius == y.radius && x.height == y.height &&
                       x.axis == y.axis;
            }
        },
        a);
}

// The component a user-data word names. The word holds the component's handle, and a handle whose
// generation still matches names the object it was taken from, which was a T.
template <class T>
T* unpack(std::uint64_t user_data) {
    const Handle h{static_cast<std::uint32_t>(user_data >> 32),
                   static_cast<std::uint32_t>(user_data & 0xffffffffu)};
    // The cast is unchecked, so T must be the type that was packed. Body and collider user data
    // must not be mixed up.
    return static_cast<T*>(detail::resolve(h));
}

// Whether contacts of a collider on `o` should raise stays: some component there has a stay hook
// (or is of a class whose hooks are not known).
bool listens_to_stays(const SceneObject& o) {
    for (const auto& c : o.components()) {
        const TypeInfo* type = c->registered_type();
        // The doubtful cases answer true, since a needless stay event costs only time while a
        // missing one would silence a hook. dispatch applies the same rule per component.
        if (type == nullptr || type->kind != TypeKind::component || type->hooks.trigger_stay) return true;
    }
    return false;
}

std::uint8_t freeze_bits(const Body& b) {
    // Packing the flags lets sync_body detect a change in any of them with one comparison: x and z
    // frozen give 1 + 4 = 5.
    return static_cast<std::uint8_t>((b.freeze_x ? 1 : 0) | (b.freeze_y ? 2 : 0) | (b.freeze_z ? 4 : 0));
}

physics::WorldDef world_def() {
    physics::WorldDef def;
    def.cell_size = 4.0f;
    return def;
}

}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics::PhysicsWorld>(world_def())) {
    // Names and the collision matrix are copied from the current World's project here, so that
    // World must be set up before this system is built.
    const ProjectSettings& project = World::current().project();
    auto& layers = world_->layers();
    for (int i = 0; i < 32; ++i)
        layers.set_name(i, project.layers[static_cast<std::size_t>(i)]);
    // set_collides writes both directions, so starting b at a covers every pair, the diagonal
    // included, in 528 calls instead of 1024.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            layers.set_collides(a, b, project.layers_collide(a, b));
}

PhysicsSystem::~PhysicsSystem() = default;

const physics::LayerTable& PhysicsSystem::layers() const {
    return world_->layers();
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsSystem::add(Body& b) {
    // A non-null id marks a registered body, so adding twice is harmless.
    if (!b.id_.is_null()) return;
    const Transform& t = b.transform();
    physics::BodyDef def;
    def.type = b.type();
    def.position = t.position();
    def.rotation = t.rotation();
    def.use_gravity = b.use_gravity;
    def.freeze_x = b.freeze_x;
    def.freeze_y = b.freeze_y;
    def.freeze_z = b.freeze_z;
    def.user_data = pack(b);
    b.id_ = world_->create_body(def);
    // Attached colliders compare this counter with their stored copy, and a difference makes them
    // ask the world for their body again.
    ++attachments_;
    // The pose and settings just sent become the baseline, so the next sync_body sends nothing
    // unless the component changes first.
    b.written_position_ = def.position;
    b.written_rotation_ = def.rotation;
    b.written_changes_ = t.change_count();
    b.placed_type_ = def.type;
    b.placed_gravity_ = def.use_gravity;
    b.placed_freeze_ = freeze_bits(b);
    // Each body stores its slot in the list so that remove can find it without a search.
    b.system_index_ = bodies_.size();
    bodies_.push_back(&b);
    // Colliders enabled before their body join it now.
    std::vector<Collider*> colliders;
    b.scene_object().get_components_in_children<Collider>(colliders);
    for (Collider* c : colliders)
        if (!c->id_.is_null() && c->attached_body() == &b) {
            world_->set_body(c->id_, b.id_);
            place(*c);
        }
}

void PhysicsSystem::remove(Body& b) {
    if (b.id_.is_null()) return;
    world_->destroy_body(b.id_);
    ++attachments_;
    b.id_ = {};
    // The last body fills the gap and takes over its slot number, so removal takes constant time
    // but does not keep the order. When b is itself last, both writes do nothing and the pop
    // removes it.
    bodies_[b.system_index_] = bodies_.back();
    bodies_[b.system_index_]->system_index_ = b.system_index_;
    bodies_.pop_back();
}

void PhysicsSystem::add(Collider& c) {
    if (!c.id_.is_null()) return;
    physics::ColliderDef def;
    def.shape = c.local_shape();
    def.is_trigger = c.trigger;
    def.layer = c.scene_object().layer();
    def.stays = listens_to_stays(c.scene_object());
    def.user_data = pack(c);
    // A body that is not registered yet has no id to join. The collider then starts without one,
    // and add(Body) attaches it later.
    if (Body* b = c.attached_body(); b && !b->id_.is_null()) def.body = b->id_;
    def.pose.position = c.transform().position();
    c.id_ = world_->create_collider(def);
    // Leaving before the list is touched keeps a refused collider out of every sync, and remove
    // ignores it because its id is null.
    if (c.id_.is_null()) return;  // refused; the world logged why
    c.placed_shape_ = def.shape;
    c.placed_layer_ = def.layer;
    c.placed_trigger_ = def.is_trigger;
    c.placed_components_ = c.scene_object().components().size();
    c.system_index_ = colliders_.size();
    colliders_.push_back(&c);
    // The definition carried only a position. This sends the full pose, relative to the body if
    // there is one, and fills in the values needs_placing compares with.
    place(c);
}

void PhysicsSystem::remove(Collider& c) {
    if (c.id_.is_null()) return;
    world_->destroy_collider(c.id_);
    c.id_ = {};
    colliders_[c.system_index_] = colliders_.back();
    colliders_[c.system_index_]->system_index_ = c.system_index_;
    colliders_.pop_back();
}

// ---- stepping --------------------------------------------------------------------------------

void PhysicsSystem::place(Collider& c) {
    const Transform& t = c.transform();
    physics::Pose pose;
    // The world's own record decides the attachment, not the component's, so the pose is always
    // given in the frame the world will use.
    const physics::BodyId body = world_->body(c.id_);
    c.placed_body_ = body;
    c.placed_frame_ = Collider::Frame::world;
    if (!body.is_null()) {
        const Transform& bt =
            static_cast<const Component*>(unpack<Body>(world_->body_user_data(body)))->transform();
        // Kept so that later checks need no handle lookup. It may be read only after the
        // attachment check in needs_placing, since the body can go away.
        c.placed_body_transform_ = &bt;
        c.placed_body_changes_ = bt.change_count();
        c.placed_body_scale_ = bt.lossy_scale();
        if (&t == &bt) {
            // On the body's own object: the body's frame itself.
            pose.scale = c.placed_body_scale_;
            c.placed_frame_ = Collider::Frame::body;
        } else if (t.parent() == &bt) {
            // Right below the body: its local pose, in the body's scale, without going through the
            // world pose (which is then never computed for it).
            pose.position = c.placed_body_scale_ * t.local_position();
            // The body is created from a position and rotation without scale, so the scale is
            // applied here: a local position of (1, 0, 0) under a body scaled by 2 becomes (2, 0,
            // 0).
            pose.rotation = t.local_rotation();
            pose.scale = c.placed_body_scale_ * t.local_scale();
            c.placed_frame_ = Collider::Frame::below_body;
        } else {
            // Deeper objects go through world space. The inverse body rotation turns the offset
            // and the rotation into the body's frame.
            const glm::quat inv = glm::inverse(bt.rotation());
            pose.position = inv * (t.position() - bt.position());
            pose.rotation = inv * t.rotation();
            pose.scale = t.lossy_scale();
        }
    } else {
        c.placed_body_transform_ = nullptr;
        pose.position = t.position();
        pose.rotation = t.rotation();
        pose.scale = t.lossy_scale();
    }
    world_->set_pose(c.id_, pose);
    // These counts are stored after the transforms were read, so they describe the pose just sent.
    c.placed_changes_ = t.change_count();
    c.placed_local_changes_ = t.local_change_count();
    c.placed_attachments_ = attachments_;
}

bool PhysicsSystem::needs_placing(Collider& c) const {
    const Transform& t = c.transform();
    // Without a body only the collider's own transform matters. A body that arrives later places
    // the collider itself in add(Body).
    if (c.placed_body_transform_ == nullptr)
        return t.change_count() != c.placed_changes_ || t.local_change_count() != c.placed_local_changes_;
    // Attached: the body must still be the one placed against (which also keeps its transform
    // alive). Attachments change only when bodies come and go.
    if (c.placed_attachments_ != attachments_) {
        // A changed counter may concern some other body. If this collider's body is the same, the
        // new count is stored so that later steps skip the lookup.
        if (world_->body(c.id_) != c.placed_body_) return true;
        c.placed_attachments_ = attachments_;
    }
    const Transform& bt = *c.placed_body_transform_;
    // A collider pose held in the body's frame stays valid while the body moves, so the first two
    // cases ignore body motion and look only at scale and local changes. Everything deeper has to
    // watch both transforms.
    switch (c.placed_frame_) {
        case Collider::Frame::body:
            return bt.lossy_scale() != c.placed_body_scale_;
        case Collider::Frame::below_body:
            return t.local_change_count() != c.placed_local_changes_ ||
                   bt.lossy_scale() != c.placed_body_scale_;
        case Collider::Frame::world:
            break;
    }
    return t.change_count() != c.placed_changes_ || t.local_change_count() != c.placed_local_changes_ ||
           bt.change_count() != c.placed_body_changes_;
}

void PhysicsSystem::sync_body(Body& b) {
    // Settings may have been changed on the component since the last step.
    if (b.use_gravity != b.placed_gravity_) {
        world_->set_use_gravity(b.id_, b.use_gravity);
        b.placed_gravity_ = b.use_gravity;
    }
    if (const std::uint8_t freeze = freeze_bits(b); freeze != b.placed_freeze_) {
        world_->set_freeze(b.id_, b.freeze_x, b.freeze_y, b.freeze_z);
        b.placed_freeze_ = freeze;
    }
    // The type goes first, because the choice between moving and teleporting below depends on it.
    if (b.type() != b.placed_type_) {
        b.placed_type_ = b.type();
        world_->set_body_type(b.id_, b.placed_type_);
    }
    const Transform& t = b.transform();
    if (t.change_count() == b.written_changes_) return;  // not moved since the world's pose was taken
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    // Bodies that are not dynamic are moved through move_kinematic, while a dynamic one is set
    // straight to its new pose, and only if the values really differ. A raised change count alone
    // does not teleport it.
    if (b.placed_type_ != physics::BodyType::dynamic) {
        world_->move_kinematic(b.id_, p, q);
    } else if (p != b.written_position_ || q != b.written_rotation_) {
        world_->set_body_pose(b.id_, p, q);  // moved from outside: teleport
    }
    b.written_position_ = p;
    b.written_rotation_ = q;
    b.written_changes_ = t.change_count();
}

void PhysicsSystem::sync_transforms() {
    // Bodies come first, so their settings and poses have reached the world before any collider is
    // compared with its body.
    for (Body* b : bodies_)
        sync_body(*b);
    for (Collider* c : colliders_) {
        // Fields may have been changed on the component since the last step.
        const SceneObject& o = c->scene_object();
        if (o.layer() != c->placed_layer_) {
            world_->set_layer(c->id_, o.layer());
            c->placed_layer_ = o.layer();
        }
        if (c->trigger != c->placed_trigger_) {
            world_->set_trigger(c->id_, c->trigger);
            c->placed_trigger_ = c->trigger;
        }
        // The shape is rebuilt from the component on each pass and compared by value, so edits
        // need no notification.
        if (const physics::Shape shape = c->local_shape(); !same_shape(shape, c->placed_shape_)) {
            world_->set_shape(c->id_, shape);
            c->placed_shape_ = shape;
        }
        if (o.components().size() != c->placed_components_) {
            world_->set_stays(c->id_, listens_to_stays(o));
            c->placed_components_ = o.components().size();
        }
        if (needs_placing(*c)) place(*c);
    }
}

void PhysicsSystem::physics_step(float dt) {
    // Must run before the step, or the world would simulate with the poses and settings of the
    // previous one.
    sync_transforms();
    world_->step(dt);
    // Dynamic bodies, and characters the world pushed, take their resolved positions.
    for (Body* b : bodies_) {
        if (b->placed_type_ == physics::BodyType::kinematic) continue;
        const glm::vec3 p = world_->position(b->id_);
        // A body the world left in place keeps its transform untouched, so its change count does
        // not rise and its colliders are not placed again for nothing.
        if (p == b->written_position_) continue;
        Transform& t = b->transform();
        t.set_position(p);
        // The position is read back instead of reusing p, since a transform under a parent may
        // return a slightly different value. Storing the count after the write keeps the next
        // sync_body from taking this move for one made outside.
        b->written_position_ = t.position();
        b->written_changes_ = t.change_count();
    }
    // Hooks run last, so they see resolved positions. What they move reaches the world at the next
    // sync, because the baselines were stored beforehand.
    dispatch();
}

void PhysicsSystem::dispatch() {
    for (const physics::ContactEvent& e : world_->contact_events()) {
        Collider* trigger = unpack<Collider>(e.trigger_user_data);
        Collider* other = unpack<Collider>(e.other_user_data);
        const bool stay = e.phase == physics::ContactPhase::stay;
        auto deliver = [&](Collider& self, Collider& with) {
            SceneObject& o = self.scene_object();
            // The list is indexed and its size read on each turn because a hook may change the
            // components while it runs.
            for (std::size_t i = 0; i < o.components().size(); ++i) {
                // Checked before each component, because the previous hook may have destroyed
                // either collider or deactivated the object. The remaining components then get no
                // call.
                if (!is_alive(&self) || !is_alive(&with) || !o.active_in_hierarchy()) return;
                Component& c = *o.components()[i];
                const TypeInfo* type = c.registered_type();
                // Most stays reach objects whose components only care about enter and exit.
                if (type && type->kind == TypeKind::component && !(stay ? type->hooks.trigger_stay : type->hooks.trigger))
                    continue;
                switch (e.phase) {
                    case physics::ContactPhase::enter:
                        c.on_trigger_enter(with);
                        break;
                    case physics::ContactPhase::stay:
                        c.on_trigger_stay(with);
                        break;
                    case physics::ContactPhase::exit:
                        c.on_trigger_exit(with);
                        break;
                }
            }
        };
        // A handle that no longer resolves drops the event for both sides, so a hook never
        // receives a missing collider.
        if (!trigger || !other) continue;
        deliver(*trigger, *other);
        // Both objects hear of the contact, each with the other's collider as argument. When both
        // colliders share an object, its components are called just once.
        if (&trigger->scene_object() != &other->scene_object()) deliver(*other, *trigger);
    }
}

// ---- queries ---------------------------------------------------------------------------------
void PhysicsSystem::overlap_sphere(const glm::vec3& center, float radius, physics::LayerMask mask,
                                   bool include_triggers, std::vector<Collider*>& out) {
    // The id buffer is a member, so repeated queries can reuse its memory. Both overlap queries
    // share it and must not run at the same time on one system.
    world_->overlap_sphere(center, radius, mask, include_triggers, scratch_ids_);
    out.clear();
    for (physics::ColliderId id : scratch_ids_)
        if (Collider* c = unpack<Collider>(world_->user_data(id))) out.push_back(c);
}

void PhysicsSystem::overlap_box(const glm::vec3& center, const glm::vec3& half_extents,
                                const glm::quat& rotation, physics::LayerMask mask, bool include_triggers,
                                std::vector<Collider*>& out) {
    world_->overlap_box(center, half_extents, rotation, mask, include_triggers, scratch_ids_);
    // Earlier contents of out are discarded, and ids whose component no longer resolves are left
    // out, so there may be fewer results than the world found.
    out.clear();
    for (physics::ColliderId id : scratch_ids_)
        if (Collider* c = unpack<Collider>(world_->user_data(id))) out.push_back(c);
}

std::optional<RaycastHit> PhysicsSystem::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                 float max_distance, physics::LayerMask mask,
                                                 bool include_triggers) {
    auto hit = world_->raycast(origin, direction, max_distance, mask, include_triggers);
    if (!hit) return std::nullopt;
    Collider* c = unpack<Collider>(world_->user_data(hit->collider));
    // A hit whose component no longer resolves is reported as a miss.
    if (!c) return std::nullopt;
    return RaycastHit{c, hit->point, hit->normal, hit->distance};
}

}  // namespace eng
