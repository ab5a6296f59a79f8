#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/type_info.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace eng {
namespace {

std::uint64_t pack(const Object& o) {
    const Handle h = o.handle();
    return (std::uint64_t{h.index} << 32) | h.generation;
}

bool same_shape(const physics::Shape& a, const physics::Shape& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& x) {
            const auto& y = std::get<std::decay_t<decltype(x)>>(b);
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, physics::Sphere>) {
                return x.center == y.center && x.radius == y.radius;
            } else if constexpr (std::is_same_v<std::decay_t<decltype(x)>, physics::Box>) {
                return x.center == y.center && x.half_extents == y.half_extents;
            } else {
                return x.center == y.center && x.radius == y.radius && x.height == y.height && x.axis == y.axis;
            }
        },
        a);
}

template <class T>
T* unpack(std::uint64_t user_data) {
    const Handle h{static_cast<std::uint32_t>(user_data >> 32), static_cast<std::uint32_t>(user_data & 0xffffffffu)};
    return dynamic_cast<T*>(detail::resolve(h));
}

physics::WorldDef world_def() {
    physics::WorldDef def;
    def.cell_size = 4.0f;
    return def;
}

}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics::PhysicsWorld>(world_def())) {
    const ProjectSettings& project = World::current().project();
    auto& layers = world_->layers();
    for (int i = 0; i < 32; ++i) layers.set_name(i, project.layers[static_cast<std::size_t>(i)]);
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) layers.set_collides(a, b, project.layers_collide(a, b));
}

PhysicsSystem::~PhysicsSystem() = default;

const physics::LayerTable& PhysicsSystem::layers() const { return world_->layers(); }

// ---- registration ----------------------------------------------------------------------------

void PhysicsSystem::add(Body& b) {
    if (!b.id_.is_null()) return;
    const Transform& t = b.transform();
    physics::BodyDef def;
    def.type = b.kinematic ? physics::BodyType::kinematic : physics::BodyType::dynamic;
    def.position = t.position();
    def.rotation = t.rotation();
    def.use_gravity = b.use_gravity;
    def.freeze_x = b.freeze_x;
    def.freeze_y = b.freeze_y;
    def.freeze_z = b.freeze_z;
    def.user_data = pack(b);
    b.id_ = world_->create_body(def);
    b.written_position_ = def.position;
    b.written_rotation_ = def.rotation;
    bodies_.push_back(Ref<Body>(&b));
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
    b.id_ = {};
    std::erase_if(bodies_, [&](const Ref<Body>& r) { return !r || r.get() == &b; });
}

void PhysicsSystem::add(Collider& c) {
    if (!c.id_.is_null()) return;
    physics::ColliderDef def;
    def.shape = c.local_shape();
    def.is_trigger = c.trigger;
    def.layer = c.scene_object().layer();
    def.user_data = pack(c);
    if (Body* b = c.attached_body(); b && !b->id_.is_null()) def.body = b->id_;
    def.pose.position = c.transform().position();
    c.id_ = world_->create_collider(def);
    if (c.id_.is_null()) return;
    c.placed_shape_ = def.shape;  // refused; the world logged why
    colliders_.push_back(Ref<Collider>(&c));
    place(c);
}

void PhysicsSystem::remove(Collider& c) {
    if (c.id_.is_null()) return;
    world_->destroy_collider(c.id_);
    c.id_ = {};
    if (!dispatching_) std::erase_if(colliders_, [&](const Ref<Collider>& r) { return !r || r.get() == &c; });
}

// ---- stepping --------------------------------------------------------------------------------

void PhysicsSystem::place(Collider& c) {
    const Transform& t = c.transform();
    physics::Pose pose;
    pose.scale = t.lossy_scale();
    const physics::BodyId body = world_->body(c.id_);
    if (!body.is_null()) {
        const Transform& bt = static_cast<const Component*>(unpack<Body>(world_->body_user_data(body)))->transform();
        const glm::quat inv = glm::inverse(bt.rotation());
        pose.position = inv * (t.position() - bt.position());
        pose.rotation = inv * t.rotation();
    } else {
        pose.position = t.position();
        pose.rotation = t.rotation();
    }
    world_->set_pose(c.id_, pose);
    // Fields may have been changed on the component since the last step.
    const physics::Shape shape = c.local_shape();
    if (!same_shape(shape, c.placed_shape_)) {
        world_->set_shape(c.id_, shape);
        c.placed_shape_ = shape;
    }
    if (world_->layer(c.id_) != c.scene_object().layer()) world_->set_layer(c.id_, c.scene_object().layer());
    if (world_->is_trigger(c.id_) != c.trigger) world_->set_trigger(c.id_, c.trigger);
}

void PhysicsSystem::sync_transforms() {
    std::erase_if(bodies_, [](const Ref<Body>& r) { return !r; });
    for (const Ref<Body>& r : bodies_) {
        Body& b = *r;
        if (b.id_.is_null()) continue;
        // Settings may have been changed on the component since the last step.
        world_->set_use_gravity(b.id_, b.use_gravity);
        world_->set_freeze(b.id_, b.freeze_x, b.freeze_y, b.freeze_z);
        const auto type = b.kinematic ? physics::BodyType::kinematic : physics::BodyType::dynamic;
        if (world_->body_type(b.id_) != type) world_->set_body_type(b.id_, type);
        const Transform& t = b.transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        if (b.kinematic) {
            world_->move_kinematic(b.id_, p, q);
        } else if (p != b.written_position_ || q != b.written_rotation_) {
            world_->set_body_pose(b.id_, p, q);  // moved from outside: teleport
        }
        b.written_position_ = p;
        b.written_rotation_ = q;
    }
    std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r || r->id_.is_null(); });
    for (const Ref<Collider>& r : colliders_) place(*r);
}

void PhysicsSystem::physics_step(float dt) {
    sync_transforms();
    world_->step(dt);
    for (const Ref<Body>& r : bodies_) {
        Body* b = r.get();
        if (!b || b->id_.is_null() || b->kinematic) continue;
        const glm::vec3 p = world_->position(b->id_);
        b->transform().set_position(p);
        b->written_position_ = b->transform().position();
    }
    dispatch();
}

void PhysicsSystem::dispatch() {
    dispatching_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{dispatching_};
    for (const physics::ContactEvent& e : world_->contact_events()) {
        Collider* trigger = unpack<Collider>(e.trigger_user_data);
        Collider* other = unpack<Collider>(e.other_user_data);
        auto deliver = [&](Collider& self, Collider& with) {
            SceneObject& o = self.scene_object();
            for (std::size_t i = 0; i < o.components().size(); ++i) {
                if (!is_alive(&self) || !is_alive(&with) || !o.active_in_hierarchy()) return;
                Component& c = *o.components()[i];
                const TypeInfo* type = c.registered_type();
                if (type && type->kind == TypeKind::component && !type->hooks.trigger) continue;
                switch (e.phase) {
                    case physics::ContactPhase::enter: c.on_trigger_enter(with); break;
                    case physics::ContactPhase::stay: c.on_trigger_stay(with); break;
                    case physics::ContactPhase::exit: c.on_trigger_exit(with); break;
                }
            }
        };
        if (!trigger || !other) continue;
        deliver(*trigger, *other);
        if (&trigger->scene_object() != &other->scene_object()) deliver(*other, *trigger);
    }
}

// ---- queries ---------------------------------------------------------------------------------

void PhysicsSystem::overlap_sphere(const glm::vec3& center, float radius, physics::LayerMask mask,
                                   bool include_triggers, std::vector<Collider*>& out) {
    world_->overlap_sphere(center, radius, mask, include_triggers, scratch_ids_);
    out.clear();
    for (physics::ColliderId id : scratch_ids_)
        if (Collider* c = unpack<Collider>(world_->user_data(id))) out.push_back(c);
}

void PhysicsSystem::overlap_box(const glm::vec3& center, const glm::vec3& half_extents, const glm::quat& rotation,
                                physics::LayerMask mask, bool include_triggers, std::vector<Collider*>& out) {
    world_->overlap_box(center, half_extents, rotation, mask, include_triggers, scratch_ids_);
    out.clear();
    for (physics::ColliderId id : scratch_ids_)
        if (Collider* c = unpack<Collider>(world_->user_data(id))) out.push_back(c);
}

std::optional<RaycastHit> PhysicsSystem::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                 float max_distance, physics::LayerMask mask, bool include_triggers) {
    auto hit = world_->raycast(origin, direction, max_distance, mask, include_triggers);
    if (!hit) return std::nullopt;
    Collider* c = unpack<Collider>(world_->user_data(hit->collider));
    if (!c) return std::nullopt;
    return RaycastHit{c, hit->point, hit->normal, hit->distance};
}

}  // namespace eng
