#include "engine/event/method_registry.h"

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace eng {
namespace methods {
namespace {

struct Entry {
    Accepts accepts;
    Invoker invoke;
};

/// Looks names up without making a string of them (messages are sent in steady frames).
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using Table = std::unordered_map<std::string, std::vector<Entry>, NameHash, std::equal_to<>>;

Table& table() {
    static Table t;
    return t;
}

const Entry* lookup(const Object& target, std::string_view name) {
    auto& t = table();
    auto it = t.find(name);
    if (it == t.end()) return nullptr;
    // The most recently registered match wins, so a derived class may re-expose a name.
    for (auto e = it->second.rbegin(); e != it->second.rend(); ++e)
        if (e->accepts(target)) return &*e;
    return nullptr;
}

}  // namespace

void add(std::string name, Accepts accepts, Invoker invoke) { table()[std::move(name)].push_back({accepts, invoke}); }

bool invoke(Object& target, std::string_view name, const CallArg& arg) {
    const Entry* e = lookup(target, name);
    if (!e) return false;
    e->invoke(target, arg);
    return true;
}

bool has(const Object& target, std::string_view name) { return lookup(target, name) != nullptr; }

}  // namespace methods

int send_message(SceneObject& object, std::string_view name, const CallArg& arg) {
    // Components added by a call are not called in this pass. The snapshot is in place for the
    // usual few components (a call may send messages itself, so no shared buffer).
    constexpr std::size_t kInPlace = 24;
    const std::size_t n = object.components().size();
    Component* in_place[kInPlace];
    std::vector<Component*> on_heap;
    Component** snapshot = in_place;
    if (n > kInPlace) {
        on_heap.resize(n);
        snapshot = on_heap.data();
    }
    for (std::size_t i = 0; i < n; ++i) snapshot[i] = object.components()[i].get();
    int called = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (is_alive(snapshot[i]) && methods::invoke(*snapshot[i], name, arg)) ++called;
    return called;
}

}  // namespace eng
