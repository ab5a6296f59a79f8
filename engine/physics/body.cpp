/*
 * Forwards a body's velocity and type to the physics world through its id. While that id is null,
 * velocity reads as zero and a set velocity is dropped; enabling and disabling add the body to the
 * physics system and remove it.
 */
#include "engine/physics/body.h"

#include "engine/data/fields.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace eng {

glm::vec3 Body::velocity() const {
    if (id_.is_null()) return glm::vec3(0.0f);
    return PhysicsSystem::get().world().velocity(id_);
}

void Body::set_velocity(const glm::vec3& v) {
    if (!id_.is_null()) PhysicsSystem::get().world().set_velocity(id_, v);
}

void Body::set_kinematic(bool on) {
    kinematic = on;
    if (!id_.is_null()) {
        // Recorded along with the change, so that it matches what the world was told. With
        // character set, type() still gives character, whatever the argument is.
        placed_type_ = type();
        PhysicsSystem::get().world().set_body_type(id_, placed_type_);
    }
}

void Body::on_enable() { PhysicsSystem::get().add(*this); }
void Body::on_disable() { PhysicsSystem::get().remove(*this); }

}  // namespace eng

WK_COMPONENT(eng::Body, "Body") {
    f.field("kinematic", &eng::Body::kinematic);
    f.field("character", &eng::Body::character);
    f.field("use_gravity", &eng::Body::use_gravity);
    f.field("freeze_x", &eng::Body::freeze_x);
    f.field("freeze_y", &eng::Body::freeze_y);
    f.field("freeze_z", &eng::Body::freeze_z);
}
