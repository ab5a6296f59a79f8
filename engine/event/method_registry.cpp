#include "engine/event/method_registry.h"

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

std::unordered_map<std::string, std::vector<Entry>>& table() {
    static std::unordered_map<std::string, std::vector<Entry>> t;
    return t;
}

const Entry* lookup(const Object& target, std::string_view name) {
    auto& t = table();
    auto it = t.find(std::string(name));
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
    // Components added by a call are not called in this pass.
    std::vector<Component*> snapshot;
    snapshot.reserve(object.components().size());
    for (auto& c : object.components()) snapshot.push_back(c.get());
    int called = 0;
    for (Component* c : snapshot)
        if (is_alive(c) && methods::invoke(*c, name, arg)) ++called;
    return called;
}

}  // namespace eng
