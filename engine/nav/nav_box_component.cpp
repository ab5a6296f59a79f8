/*
 * Keeps one box of the navigation geometry in step with its object. Enabling registers the
 * component with the NavigationSystem, and the setters only raise a flag; refresh then compares
 * flag and transform with what was last placed, and adds, replaces or withdraws the box.
 */
#include "engine/nav/nav_box_component.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"
#include "engine/platform/log.h"

namespace eng::nav {

const char* NavBoxComponent::label() const {
    return kind_ == NavBoxKind::walkable ? "NavSurface" : "NavObstacle";
}

void NavBoxComponent::set_center(const glm::vec3& center) {
    center_ = center;
    changed_ = true;
}

void NavBoxComponent::set_size(const glm::vec3& size) {
    size_ = size;
    changed_ = true;
    // A new size may be reported again if it is invalid too.
    refused_ = false;
}

NavBox NavBoxComponent::world_box() const {
    const Transform& t = transform();
    NavBox box;
    box.center = t.transform_point(center_);
    // A mirroring scale is negative, but half extents must not be.
    box.half_extents = 0.5f * glm::abs(size_ * t.lossy_scale());
    box.rotation = t.rotation();
    box.kind = kind_;
    return box;
}

bool NavBoxComponent::size_valid() const {
    const bool finite = std::isfinite(size_.x) && std::isfinite(size_.y) && std::isfinite(size_.z);
    return finite && size_.x > 0.0f && size_.z > 0.0f && size_.y >= 0.0f;
}

void NavBoxComponent::refresh(NavGeometry& geometry) {
    const glm::mat4& placement = transform().local_to_world();
    // The flag covers center and size, the matrix comparison covers movement; an unchanged box
    // causes no rebuild.
    if (!changed_ && placement == placed_) return;
    changed_ = false;
    placed_ = placement;
    if (!size_valid()) {
        if (!refused_)
            log::error(
                fmt::format("[{}] '{}': size ({}, {}, {}) must be positive on X and Z and not negative "
                            "on Y; it adds nothing to the navigation mesh",
                            label(), name(), size_.x, size_.y, size_.z));
        refused_ = true;
        // An earlier valid box must not linger under a refused size.
        withdraw(geometry);
        return;
    }
    if (id_)
        geometry.set(id_, world_box());
    else
        id_ = geometry.add(world_box());
}

void NavBoxComponent::withdraw(NavGeometry& geometry) {
    if (id_) geometry.remove(id_);
    id_ = {};
}

void NavBoxComponent::on_enable() {
    // Makes refresh place the box again after it was withdrawn, even if the object has not moved.
    changed_ = true;
    World::current().system<NavigationSystem>().add_box(*this);
}

void NavBoxComponent::on_disable() {
    if (auto* s = World::current().find_system<NavigationSystem>()) s->remove_box(*this);
}

}  // namespace eng::nav
