/*
 * Places objects in grid slots below a root transform and keeps the list of what is stacked.
 * `GetPositionByIndex` turns a slot index into a local position, and adding, removing and
 * organizing all rely on it. An object's index in the list is its slot, so removing one shifts the
 * slots of those above it. `nextPosition` caches the slot that follows the last entry.
 */
#include "resources/stack.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/math/bounds.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"

namespace Tarnwick::Utils {

namespace {

// Offset along x of slot remainder r, in units of the spacing: centre first for an odd row, then
// alternating right and left.
float RowOffset(int r, int lx) {
    // With 5 slots, remainders 0 to 4 give 0, +1, -1, +2, -2. With 4 slots there is no centre
    // slot, and they give -0.5, +0.5, -1.5, +1.5.
    const float sign = (r % 2 == 1) ? 1.0f : -1.0f;
    if (lx % 2 == 1) {
        if (r == 0) return 0.0f;
        return sign * std::ceil(static_cast<float>(r) / 2.0f);
    }
    return sign * (std::floor(static_cast<float>(r) / 2.0f) + 0.5f);
}

glm::vec3 RenderedSize(const eng::SceneObject& obj) {
    std::vector<eng::render::Renderer*> renderers;
    obj.get_components_in_children(renderers, true);
    if (renderers.empty()) return glm::vec3(0.0f);
    // The first box seeds the union; starting from a default box could pull in space that no
    // renderer covers. The boxes are in world space, so the size depends on the object's current
    // rotation.
    eng::Bounds box = renderers.front()->world_bounds();
    for (std::size_t i = 1; i < renderers.size(); ++i) box.encapsulate(renderers[i]->world_bounds());
    return box.size();
}

}  // namespace

eng::Transform& Stack::RootObj() const {
    if (eng::SceneObject* r = root.get()) return r->transform();
    return transform();
}

glm::vec3 Stack::NextPosition() const { return RootObj().position() + nextPosition; }

eng::Transform& Stack::HighestStackTransform() const {
    eng::Transform& own = transform();
    if (own.child_count() == 0) return own;
    return own.child(own.child_count() - 1);
}

glm::vec3 Stack::GetPositionByIndex(int n, glm::vec3 d) const {
    const int lx = limits.x, ly = limits.y, lz = limits.z;
    // The limits are divisors below, so a zero must be caught here.
    if (lx <= 0 || ly <= 0 || lz <= 0 || n < 0) {
        eng::log::error("[Stack] " + name() + ": limits must be at least 1 on every axis and the slot index not "
                        "negative (limits " + std::to_string(lx) + ", " + std::to_string(ly) + ", " +
                        std::to_string(lz) + "; slot " + std::to_string(n) + ")");
        return glm::vec3(0.0f);
    }
    FillDirection dir = fillDirection;
    // The combined mode depends on the number of objects, not on `n`, so every slot switches
    // layout together. With limits (2, 2, 2), 7 objects use `XYZ` and 8 use `XZY`.
    if (dir == FillDirection::XYZ_XZY) dir = Count() < lx * ly * lz ? FillDirection::XYZ : FillDirection::XZY;
    glm::vec3 p(0.0f);
    p.x = d.x * RowOffset(n % lx, lx);
    // For limits (3, 4, 2), slot 10 has x offset +1. `XZY` puts it at z = (10 % 6) / 3 = 1 and y =
    // 10 / 6 = 1, while `XYZ` puts it at y = 10 / 3 = 3 and z = 0. The last axis is not capped, so
    // slots beyond the limits keep growing along it.
    if (dir == FillDirection::XZY) {
        p.z = d.z * static_cast<float>((n % (lx * lz)) / lx);
        p.y = d.y * static_cast<float>(n / (lx * lz));
    } else if (dir == FillDirection::XYZ) {
        p.y = d.y * static_cast<float>((n % (lx * ly)) / lx);
        p.z = d.z * static_cast<float>(n / (lx * ly));
    } else {
        return glm::vec3(0.0f);
    }
    return p;
}

void Stack::Add(eng::SceneObject& obj, bool snapToPosition) {
    objs.emplace_back(&obj);
    eng::Transform& r = RootObj();
    obj.transform().set_parent(&r, true);
    obj.transform().set_rotation(r.rotation());
    if (snapToPosition) obj.transform().set_local_position(nextPosition);
    // The count already includes the new object, so this is the slot after it. A caller that does
    // not snap must read the object's own slot before calling `Add`.
    nextPosition = GetPositionByIndex(Count());
}

eng::SceneObject* Stack::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return objs[static_cast<std::size_t>(index)].get();
}

eng::SceneObject* Stack::Get(std::string_view wanted) const {
    for (const auto& o : objs)
        if (eng::SceneObject* s = o.get(); s && s->name() == wanted) return s;
    return nullptr;
}

eng::SceneObject* Stack::RemoveAt(int index, bool organize, bool findNextPosition, bool destroy) {
    if (index < 0 || index >= Count()) {
        eng::log::error("[Stack] " + name() + ": no object at index " + std::to_string(index) + " (it holds " +
                        std::to_string(Count()) + ")");
        return nullptr;
    }
    eng::SceneObject* obj = objs[static_cast<std::size_t>(index)].get();
    if (!obj) return nullptr;
    // Erased first, so that the steps below work with the new count. Taking index 1 of 4 turns
    // indices 2 and 3 into 1 and 2; `Organize` moves those objects to match, and the next slot is
    // 3.
    objs.erase(objs.begin() + index);
    if (organize) Organize();
    if (findNextPosition) nextPosition = GetPositionByIndex(Count());
    if (destroy) {
        eng::World::current().destroy(*obj);
        return nullptr;
    }
    obj->transform().set_parent(nullptr, true);
    return obj;
}

eng::SceneObject* Stack::Remove(std::string_view wanted, bool organize) {
    for (int i = 0; i < Count(); ++i) {
        eng::SceneObject* s = objs[static_cast<std::size_t>(i)].get();
        // With duplicate names, the lowest object in the stack is the one removed.
        if (s && s->name() == wanted) return RemoveAt(i, organize, true, false);
    }
    return nullptr;
}

void Stack::Clear(bool organize) {
    // Runs from the top down, so an erase never shifts an index still to be visited. The flags
    // skip work per object that is done once afterwards.
    for (int i = Count() - 1; i >= 0; --i) RemoveAt(i, false, false, false);
    if (organize) Organize();
    // Slot 0 is not always the root's origin: with an even x limit it lies half a spacing to the
    // side.
    nextPosition = GetPositionByIndex(0);
}

void Stack::ClearAndDestroy() {
    for (int i = Count() - 1; i >= 0; --i) RemoveAt(i, false, false, true);
}

void Stack::Organize() {
    for (int i = 0; i < Count(); ++i) {
        eng::SceneObject* s = objs[static_cast<std::size_t>(i)].get();
        // A destroyed object still occupies its index, which leaves a gap in the layout.
        if (!s) continue;
        // The object's own size scales its whole offset; the sizes below it are not summed. An
        // object 0.2 high in layer 3 sits at 0.6 whatever lies beneath, so this suits objects of
        // similar size.
        const glm::vec3 d = useObjectsBounds ? RenderedSize(*s) : objDistance;
        s->transform().set_local_position(GetPositionByIndex(i, d));
    }
}

// Uses the given spacing for this layout only: `objDistance` and `nextPosition` stay as they were.
void Stack::Organize(glm::vec3 distance) {
    for (int i = 0; i < Count(); ++i)
        if (eng::SceneObject* s = objs[static_cast<std::size_t>(i)].get())
            s->transform().set_local_position(GetPositionByIndex(i, distance));
}

void Stack::ToggleStackObjects(bool active) {
    for (const auto& o : objs)
        if (eng::SceneObject* s = o.get()) s->set_active(active);
}

eng::Transform* Stack::GetChild(int index) const {
    eng::Transform& own = transform();
    if (index < 0 || static_cast<std::size_t>(index) >= own.child_count()) return nullptr;
    return &own.child(static_cast<std::size_t>(index));
}

// Replaces any stored value with the slot that follows the objects already listed.
void Stack::on_create() { nextPosition = GetPositionByIndex(Count()); }

// Objects of the stack that have left it meanwhile (a pooled object deactivated goes back to its
// pool) are no longer its own: only those still below the stack are destroyed with it.
void Stack::on_destroy() {
    const eng::Transform& own = transform();
    for (int i = Count() - 1; i >= 0; --i) {
        eng::SceneObject* obj = objs[static_cast<std::size_t>(i)].get();
        if (obj != nullptr && !obj->transform().is_child_of(own)) objs.erase(objs.begin() + i);
    }
    ClearAndDestroy();
}

}  // namespace Tarnwick::Utils

WK_ENUM_NAMES(Tarnwick::Utils::Stack::FillDirection, "XZY", "XYZ", "XYZ_XZY");
WK_COMPONENT(Tarnwick::Utils::Stack, "Tarnwick.Utils.Stack") {
    using Tarnwick::Utils::Stack;
    f.field("root", &Stack::root);
    f.field("useObjectsBounds", &Stack::useObjectsBounds);
    f.field("objDistance", &Stack::objDistance);
    f.field("limits", &Stack::limits);
    f.field("fillDirection", &Stack::fillDirection);
    f.field("nextPosition", &Stack::nextPosition);
    f.field("objs", &Stack::objs);
}
