/*
 * Forwards a collider's enabling, disabling, trigger changes and bounds queries to the physics
 * system and its world, using the id as the sign of being placed, and binds each shape's fields to
 * names.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/physics/body.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace eng {

void Collider::set_trigger(bool on) {
    trigger = on;
    // With a null id only the field changes; otherwise the world is told at once and
    // placed_trigger_ is kept equal to what it was given.
    if (!id_.is_null()) {
        PhysicsSystem::get().world().set_trigger(id_, on);
        placed_trigger_ = on;
    }
}

Bounds Collider::bounds() const {
    if (id_.is_null()) return {};
    const physics::Aabb box = PhysicsSystem::get().world().bounds(id_);
    return Bounds::from_min_max(box.min, box.max);
}

// Searched anew on each call, not read from placed_body_.
Body* Collider::attached_body() const { return scene_object().get_component_in_parent<Body>(); }

void Collider::on_enable() { PhysicsSystem::get().add(*this); }
void Collider::on_disable() { PhysicsSystem::get().remove(*this); }

}  // namespace eng

WK_COMPONENT(eng::SphereCollider, "SphereCollider") {
    f.field("center", &eng::SphereCollider::center);
    f.field("is_trigger", &eng::SphereCollider::trigger);
    f.field("radius", &eng::SphereCollider::radius);
}
WK_COMPONENT(eng::BoxCollider, "BoxCollider") {
    f.field("center", &eng::BoxCollider::center);
    f.field("is_trigger", &eng::BoxCollider::trigger);
    // Full edge lengths: local_shape halves them, so 1 becomes a half extent of 0.5.
    f.field("size", &eng::BoxCollider::size);
}
WK_COMPONENT(eng::CapsuleCollider, "CapsuleCollider") {
    f.field("center", &eng::CapsuleCollider::center);
    f.field("is_trigger", &eng::CapsuleCollider::trigger);
    f.field("radius", &eng::CapsuleCollider::radius);
    f.field("height", &eng::CapsuleCollider::height);
    // Not range-checked here; local_shape turns a value outside 0 to 2, such as 3, into 1 (Y).
    f.field("direction", &eng::CapsuleCollider::direction);
}
