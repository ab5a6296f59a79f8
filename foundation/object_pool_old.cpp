/*
 * Hands out named copies of templates and takes them back when they are switched off. on_create
 * fills a list per pool; GetObject takes from the front of a list, or makes a copy when it is
 * empty. The caller component on each copy passes its deactivation to PoolObject, which files the
 * copy at the back at once and leaves the move in the hierarchy to a routine. The object's name is
 * the key that finds its list again, so a copy must keep the name it was given. GetObject and
 * PoolObject are static and work on the shared instance.
 */
#include "foundation/object_pool_old.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "engine/routine/routine.h"

namespace Tarnwick::Woldkeep {
namespace {

// glm takes w first, so this is the identity.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

void LogNoPool(std::string_view name) {
    eng::log::error("There is not an Object of name " + (name.empty() ? std::string("<empty>") : std::string(name)) +
                    " in pool.");
}

void DropDestroyedFront(std::vector<eng::Ref<eng::SceneObject>>& list) {
    // Only the front is cleared: [dead, dead, live, dead] becomes [live, dead]. That is enough for
    // GetObject, which takes the front; the others go when their turn comes.
    auto firstLive = std::find_if(list.begin(), list.end(), [](const auto& r) { return r.is_alive(); });
    list.erase(list.begin(), firstLive);
}

void AddCallerIfMissing(eng::SceneObject& obj) {
    if (obj.get_component<ObjectPool_Old::PoolObjectDeactivationCaller>() == nullptr)
        obj.add_component<ObjectPool_Old::PoolObjectDeactivationCaller>();
}

}  // namespace

void ObjectPool_Old::PoolObjectDeactivationCaller::on_disable() { ObjectPool_Old::PoolObject(scene_object()); }

void ObjectPool_Old::EnsureResetRegistered() {
    // The comma expression yields true, and the static makes the registration run once however
    // often this is called.
    static const bool registered = (eng::static_registry::add([] { instance.reset(); }), true);
    (void)registered;
}

ObjectDefinition* ObjectPool_Old::FindDefinition(std::string_view name) {
    // The result points into objects, so it holds only as long as that vector is not resized.
    for (const auto& [id, index] : templates)
        if (id == name) return &objects[index];
    return nullptr;
}

eng::Transform* ObjectPool_Old::ParentFor(const ObjectDefinition& definition) {
    if (definition.isCanvasObject && canvasObjectPool) return &canvasObjectPool->transform();
    return &transform();
}

void ObjectPool_Old::on_create() {
    EnsureResetRegistered();
    if (instance && instance.get() != this) {
        eng::World::current().destroy(scene_object());
        return;
    }
    instance = this;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        ObjectDefinition& def = objects[i];
        if (FindDefinition(def.id) != nullptr) {
            eng::log::error("[ObjectPool] Two pools are named '" + def.id + "'; the later one is ignored");
            continue;
        }
        // The index is stored because skipped duplicates shift the positions: the ids a, b, a, c
        // give a = 0, b = 1, c = 3.
        templates.emplace_back(def.id, i);
        auto& list = pool[def.id];
        if (!def.go) {
            if (def.qty > 0) eng::log::error("[ObjectPool] The pool '" + def.id + "' has no template");
            continue;
        }
        // Copies of an inactive template start inactive: their creation waits for their first use.
        def.go->set_active(false);
        list.reserve(static_cast<std::size_t>(std::max(def.qty, 0)));
        for (int n = 0; n < def.qty; ++n) {
            eng::SceneObject& copy = eng::instantiate(*def.go, transform().position(), kNoRotation, ParentFor(def));
            copy.set_name(def.id);
            AddCallerIfMissing(copy);
            copy.set_active(false);
            list.emplace_back(copy);
        }
    }
}

eng::SceneObject* ObjectPool_Old::GetObject(std::string_view name, glm::vec3 position,
                                            std::optional<glm::quat> rotation, bool activate) {
    EnsureResetRegistered();
    ObjectPool_Old* self = instance.get();
    ObjectDefinition* def = self ? self->FindDefinition(name) : nullptr;
    if (def == nullptr) {
        LogNoPool(name);
        return nullptr;
    }
    auto& list = self->pool[def->id];
    DropDestroyedFront(list);
    const glm::quat rot = rotation.value_or(kNoRotation);
    eng::SceneObject* obj = nullptr;
    if (list.empty()) {
        if (!def->go) {
            eng::log::error("[ObjectPool] The pool '" + def->id + "' has no template");
            return nullptr;
        }
        def->go->set_active(false);
        obj = &eng::instantiate(*def->go, position, rot);
        obj->set_name(def->id);
        // Counts only copies beyond the warmed ones: with qty 3 and five objects out at once it
        // reaches 2.
        ++def->instantiations;
        AddCallerIfMissing(*obj);
    } else {
        obj = list.front().get();
        list.erase(list.begin());
        obj->transform().set_position_and_rotation(position, rot);
    }
    if (activate) obj->set_active(true);
    return obj;
}

void ObjectPool_Old::PoolObject(eng::SceneObject& obj) {
    if (obj.is_pending_destroy()) return;  // going away for good
    obj.set_active(false);
    EnsureResetRegistered();
    ObjectPool_Old* self = instance.get();
    if (self == nullptr || self->is_pending_destroy()) return;
    const eng::Ref<eng::SceneObject> ref(obj);
    auto& list = self->pool[obj.name()];
    // For an active pooled object, set_active(false) above triggers on_disable, which calls this
    // function again; the search keeps the object from being filed twice.
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
    // Filing does not depend on this step: while the pool's own object is inactive, only the move
    // back is left out.
    if (self->scene_object().active_in_hierarchy()) self->start_routine(self->ReparentLater(ref));
}

eng::Routine ObjectPool_Old::ReparentLater(eng::Ref<eng::SceneObject> obj) {
    // An object returned at 2.00 s and reactivated at 2.05 s is found active at 2.10 s and keeps
    // its parent.
    co_await eng::wait_seconds(0.1f);
    // Taken out again meanwhile: it belongs to its new user now.
    if (!obj || obj->active_self()) co_return;
    const ObjectDefinition* def = FindDefinition(obj->name());
    obj->transform().set_parent(def ? ParentFor(*def) : &transform());
}

void ObjectPool_Old::on_destroy() {
    std::string line = "[ObjectPool] Instantiations: ";
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (i > 0) line += ", ";
        line += templates[i].first + " = " + std::to_string(objects[templates[i].second].instantiations);
    }
    eng::log::info(line);
}

}  // namespace Tarnwick::Woldkeep

WK_RECORD(Tarnwick::Woldkeep::ObjectDefinition, "Tarnwick.Woldkeep.ObjectDefinition") {
    using Tarnwick::Woldkeep::ObjectDefinition;
    f.field("id", &ObjectDefinition::id);
    f.field("go", &ObjectDefinition::go);
    f.field("qty", &ObjectDefinition::qty);
    f.field("isCanvasObject", &ObjectDefinition::isCanvasObject);
    f.field("instantiations", &ObjectDefinition::instantiations);
}

WK_COMPONENT(Tarnwick::Woldkeep::ObjectPool_Old, "Tarnwick.Woldkeep.ObjectPool_Old") {
    using Tarnwick::Woldkeep::ObjectPool_Old;
    // pool and templates are not listed, since on_create builds them from objects.
    f.field("canvasObjectPool", &ObjectPool_Old::canvasObjectPool);
    f.field("objects", &ObjectPool_Old::objects);
}

WK_COMPONENT(Tarnwick::Woldkeep::ObjectPool_Old::PoolObjectDeactivationCaller,
             "Tarnwick.Woldkeep.ObjectPool_Old.PoolObjectDeactivationCaller") {}
