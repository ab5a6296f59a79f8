/*
 * Holds the boxes that navigation is built from and records the area that changes affect. Adding
 * and changing go through box_fault first, so stored boxes have finite extents and a unit
 * rotation. Each change merges the box's world bounds into one dirty area, which take_dirty hands
 * over and resets. Ids are looked up by a linear search.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/log.h"

namespace eng::nav {
namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Empty string when the box is usable, else what is wrong with it.
std::string box_fault(const NavBox& box) {
    if (!finite(box.center)) return "its center is not finite";
    if (!finite(box.half_extents)) return "its half extents are not finite";
    if (box.half_extents.x < 0.0f || box.half_extents.y < 0.0f || box.half_extents.z < 0.0f)
        return fmt::format("a half extent is negative ({}, {}, {})", box.half_extents.x, box.half_extents.y,
                           box.half_extents.z);
    // Zero on Y is accepted, so a box may be a flat sheet.
    if (box.half_extents.x == 0.0f || box.half_extents.z == 0.0f) return "it has no extent on X or Z";
    // A NaN or infinite component makes the length non-finite, so this one test covers all four,
    // and normalizing afterwards cannot divide by zero.
    const float len = glm::length(box.rotation);
    if (!std::isfinite(len) || len < 1e-6f) return "its rotation is zero or not finite";
    return {};
}

}  // namespace

bool Aabb::overlaps_xz(const Aabb& other) const {
    // Comparisons include the borders, so areas that only touch overlap: X from 0 to 1 meets X
    // from 1 to 2.
    return min.x <= other.max.x && other.min.x <= max.x && min.z <= other.max.z && other.min.z <= max.z;
}

bool Aabb::contains_xz(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.z >= min.z && p.z <= max.z;
}

Aabb Aabb::merged(const Aabb& other) const {
    return {glm::min(min, other.min), glm::max(max, other.max)};
}

Aabb Aabb::expanded(float margin) const {
    return {min - glm::vec3(margin), max + glm::vec3(margin)};
}

std::array<glm::vec3, 8> NavBox::corners() const {
    const glm::quat r = glm::normalize(rotation);
    std::array<glm::vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs of X, Y and Z: i = 5 gives (+, −, +).
        const glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        out[i] = center + r * (sign * half_extents);
    }
    return out;
}

Aabb NavBox::bounds() const {
    const auto c = corners();
    // Starts from a real corner; starting from zero would pull the origin into the bounds.
    Aabb b{c[0], c[0]};
    for (const auto& p : c)
        b = b.merged({p, p});
    return b;
}

BoxId NavGeometry::add(const NavBox& box) {
    if (const std::string fault = box_fault(box); !fault.empty()) {
        log::error(fmt::format("[nav] geometry: box refused: {}", fault));
        return {};
    }
    NavBox stored = box;
    stored.rotation = glm::normalize(box.rotation);
    // The counter is not turned back by remove or clear, so an old id does not come to mean a
    // later box.
    const BoxId id{next_id_++};
    boxes_.push_back({id, stored});
    mark_dirty(stored.bounds());
    return id;
}

BoxId NavGeometry::add_walkable(const Aabb& bounds) {
    // X from 2 to 6 becomes center 4 and half extent 2. Bounds with min above max give a negative
    // half extent, which add refuses.
    return add({(bounds.min + bounds.max) * 0.5f,
                (bounds.max - bounds.min) * 0.5f,
                {1, 0, 0, 0},
                NavBoxKind::walkable});
}

BoxId NavGeometry::add_obstacle(const Aabb& bounds) {
    return add({(bounds.min + bounds.max) * 0.5f,
                (bounds.max - bounds.min) * 0.5f,
                {1, 0, 0, 0},
                NavBoxKind::obstacle});
}

bool NavGeometry::set(BoxId id, const NavBox& box) {
    auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const NavBoxEntry& e) { return e.id == id; });
    if (it == boxes_.end()) {
        log::warning(fmt::format("[nav] geometry: set: no box with id {}", id.value));
        return false;
    }
    if (const std::string fault = box_fault(box); !fault.empty()) {
        log::error(fmt::format("[nav] geometry: box {} not changed: {}", id.value, fault));
        return false;
    }
    // Both the place the box leaves and the one it takes need rebuilding, so the old bounds are
    // marked before they are overwritten and the new ones after.
    mark_dirty(it->box.bounds());
    it->box = box;
    it->box.rotation = glm::normalize(box.rotation);
    mark_dirty(it->box.bounds());
    return true;
}

bool NavGeometry::remove(BoxId id) {
    auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const NavBoxEntry& e) { return e.id == id; });
    if (it == boxes_.end()) {
        log::warning(fmt::format("[nav] geometry: remove: no box with id {}", id.value));
        return false;
    }
    // Must come before the entry is overwritten, or the wrong area would be marked.
    mark_dirty(it->box.bounds());
    *it = boxes_.back();
    // Filling the gap with the last entry avoids shifting the rest, but box order is not kept.
    boxes_.pop_back();
    return true;
}

void NavGeometry::clear() {
    for (const auto& e : boxes_)
        mark_dirty(e.box.bounds());
    boxes_.clear();
}

const NavBox* NavGeometry::find(BoxId id) const {
    // The returned pointer leads into the vector, so do not keep it across an add, remove or
    // clear.
    for (const auto& e : boxes_)
        if (e.id == id) return &e.box;
    return nullptr;
}

std::optional<Aabb> NavGeometry::walkable_bounds() const {
    std::optional<Aabb> out;
    for (const auto& e : boxes_) {
        // Obstacles do not extend the area; without any walkable box the result is empty.
        if (e.box.kind != NavBoxKind::walkable) continue;
        out = out ? out->merged(e.box.bounds()) : e.box.bounds();
    }
    return out;
}

std::optional<Aabb> NavGeometry::take_dirty() {
    std::optional<Aabb> out = dirty_;
    dirty_.reset();
    return out;
}

void NavGeometry::mark_dirty(const Aabb& area) {
    // One rectangular area covers all changes, so two distant ones also take in the space between
    // them.
    dirty_ = dirty_ ? dirty_->merged(area) : area;
}

}  // namespace eng::nav
