/*
 * Hands each object a slot in one process-wide table when it is constructed and retires the slot
 * when it is destroyed. Retired slots are reused, the latest first, under a new generation, so
 * handles to the former occupant stop matching. Handle lookups read the slots through a separate
 * global view, which has to be refreshed when the slot array grows.
 */
#include "engine/core/object.h"

#include <vector>

#include "engine/core/type_info.h"

namespace eng {
namespace {

using detail::ObjectSlot;

struct Table {
    std::vector<ObjectSlot> slots{ObjectSlot{}};  // slot 0 is never used: a zero handle is always stale
    std::vector<std::uint32_t> free;
};

Table& table() {
    static Table t;
    return t;
}

void publish(const Table& t) {
    detail::object_slots.data = t.slots.data();
    detail::object_slots.size = static_cast<std::uint32_t>(t.slots.size());
}

}  // namespace

detail::ObjectSlots detail::object_slots;

Object::Object() {
    Table& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
        // Growing may move the array, so the view needs the new address and size. Reusing a slot
        // changes neither, and needs no publishing.
        publish(t);
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
}

Object::~Object() {
    Table& t = table();
    ObjectSlot& s = t.slots[handle_.index];
    s.object = nullptr;
    // After 4294967295 the counter wraps to 0, the generation of an unset handle, so it skips to
    // 1.
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(handle_.index);
}

const TypeInfo* Object::type_info() const { return types::find(typeid(*this)); }

std::string_view Object::type_name() const {
    const TypeInfo* info = type_info();
    return info ? std::string_view(info->full_name) : std::string_view("Object");
}

std::string Object::describe() const {
    const TypeInfo* info = type_info();
    return name() + " (" + (info ? info->short_name : std::string("Object")) + ")";
}


}  // namespace eng
