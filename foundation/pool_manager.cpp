/*
 * Keeps lists of reusable template copies, one list per pool name. InitializeSingleton reads the
 * pool group and fills the lists before the singleton step; both GetObject overloads resolve the
 * instance and end in Take, which uses the front of a list or makes a copy. A copy that is
 * switched off reaches ReturnObjectToPool through its caller component, and File puts it back a
 * frame later. The pool name ties this together: it keys pools and templates and is set on each
 * copy, so renaming a copy cuts it off from its pool.
 */
#include "foundation/pool_manager.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/platform/log.h"
#include "engine/routine/routine.h"

namespace Tarnwick::Utils {
namespace {

const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

std::string Quoted(std::string_view name) { return name.empty() ? std::string("<empty>") : std::string(name); }

/// Drops filed objects that were destroyed from the front of a list.
void DropDestroyedFront(std::vector<eng::Ref<eng::SceneObject>>& list) {
    // Stops at the first live entry, so destroyed ones further back stay until they reach the
    // front; Take needs only a live front.
    auto firstLive = std::find_if(list.begin(), list.end(), [](const auto& r) { return r.is_alive(); });
    list.erase(list.begin(), firstLive);
}

}  // namespace

void PoolManager::PoolObjectDeactivationCaller::on_disable() { PoolManager::ReturnObjectToPool(scene_object()); }

bool PoolManager::ShowLogs() {
    PoolManager* m = Instance();
    return m != nullptr && m->showLogs;
}

ObjectPool* PoolManager::FindPool(std::string_view name) const {
    for (const auto& [id, pool] : templates)
        if (id == name) return pool.get();
    return nullptr;
}

eng::Transform* PoolManager::ParentFor(const ObjectPool& pool) {
    if (pool.IsCanvasObject && canvasObjectPool) return &canvasObjectPool->transform();
    return &transform();
}

bool PoolManager::InitializeSingleton() {
    if (PoolGroup* group = poolGroup.get()) {
        for (const eng::Ref<ObjectPool>& ref : group->pools) {
            ObjectPool* p = ref.get();
            if (p == nullptr) continue;
            if (FindPool(p->Id) != nullptr) {
                eng::log::error("[PoolManager] Two pools are named '" + p->Id + "'; " + p->describe() + " is ignored");
                continue;
            }
            // References to unordered_map elements survive a rehash, so list stays valid even if
            // other names are added meanwhile.
            auto& list = pools[p->Id];
            // Registered before the template check, so that Take can later report a missing
            // template instead of an unknown name.
            templates.emplace_back(p->Id, eng::Ref<ObjectPool>(p));
            if (p->StartSize > 0 && !p->Template) {
                eng::log::error("[PoolManager] The pool '" + p->Id + "' has no template");
                continue;
            }
            // A negative StartSize cast to size_t would ask for a huge reserve; max turns -1 into
            // 0, and the loop then makes no copies.
            list.reserve(static_cast<std::size_t>(std::max(p->StartSize, 0)));
            for (int i = 0; i < p->StartSize; ++i) {
                eng::SceneObject& copy = eng::instantiate(*p->Template, transform().position(), kNoRotation, ParentFor(*p));
                copy.set_name(p->Id);
                // The template may already carry the caller; a second one would return the copy
                // twice on each deactivation.
                if (copy.get_component<PoolObjectDeactivationCaller>() == nullptr)
                    copy.add_component<PoolObjectDeactivationCaller>();
                copy.set_active(false);
                list.emplace_back(copy);
            }
        }
    }
    return Singleton::InitializeSingleton();
}

eng::SceneObject* PoolManager::Take(std::string_view name, glm::vec3 position, glm::quat rotation, bool activate) {
    ObjectPool* p = FindPool(name);
    if (p == nullptr) {
        if (showLogs) eng::log::error("There is not an Object of name '" + Quoted(name) + "' in pool.");
        return nullptr;
    }
    auto& list = pools[p->Id];
    DropDestroyedFront(list);
    eng::SceneObject* obj = nullptr;
    if (list.empty()) {
        if (!p->Template) {
            eng::log::error("[PoolManager] The pool '" + p->Id + "' has no template");
            return nullptr;
        }
        obj = &eng::instantiate(*p->Template, position, rotation);
        obj->set_name(p->Id);
        // Counts copies made on demand only: a pool with StartSize 4 and six objects out at once
        // reaches 2.
        ++p->Instantiations;
        if (obj->get_component<PoolObjectDeactivationCaller>() == nullptr)
            obj->add_component<PoolObjectDeactivationCaller>();
    } else {
        obj = list.front().get();
        list.erase(list.begin());
        obj->transform().set_position_and_rotation(position, rotation);
    }
    // Comes after the placement on both paths, so a reused object is not activated at its old
    // position.
    if (activate) obj->set_active(true);
    return obj;
}

eng::SceneObject* PoolManager::GetObject(std::string_view name, glm::vec3 position, std::optional<glm::quat> rotation,
                                         bool activate) {
    PoolManager* m = Instance();
    if (m == nullptr) return nullptr;
    return m->Take(name, position, rotation.value_or(kNoRotation), activate);
}

eng::SceneObject* PoolManager::GetObject(const eng::SceneObject& original, glm::vec3 position,
                                         std::optional<glm::quat> rotation, bool activate) {
    PoolManager* m = Instance();
    if (m == nullptr) return nullptr;
    std::string name;
    bool found = false;
    for (const auto& [id, pool] : m->templates) {
        // Compares identity, so original must be the template itself and not a copy of it. If two
        // pools share a template, the first registered one is used.
        if (pool && pool->Template.get() == &original) {
            name = id;
            found = true;
            break;
        }
    }
    if (!found && m->showLogs)
        eng::log::error("There is not an Object with prefab: '" + original.describe() + "' in pool.");
    return m->Take(name, position, rotation.value_or(kNoRotation), activate);
}

void PoolManager::ReturnObjectToPool(eng::SceneObject& obj) {
    if (obj.is_pending_destroy()) return;  // going away for good
    obj.set_active(false);
    PoolManager* m = Instance();
    // Filing needs a routine on the manager; with no manager, or an inactive or dying one, the
    // object is only deactivated and not filed.
    if (m == nullptr || !m->scene_object().active_in_hierarchy() || m->is_pending_destroy()) return;
    m->start_routine(m->FileNextFrame(eng::Ref<eng::SceneObject>(obj)));
}

eng::Routine PoolManager::FileNextFrame(eng::Ref<eng::SceneObject> obj) {
    co_await eng::next_frame();
    File(std::move(obj));
}

void PoolManager::File(eng::Ref<eng::SceneObject> obj) {
    if (!obj) return;
    ObjectPool* p = FindPool(obj->name());
    // An object whose name matches no pool keeps its parent and is not filed.
    if (p == nullptr) return;
    obj->transform().set_parent(ParentFor(*p));
    auto& list = pools[p->Id];
    // Several returns of one object in the same frame each queue a filing; the search lets only
    // the first one add it.
    if (std::find(list.begin(), list.end(), obj) == list.end()) list.push_back(std::move(obj));
}

void PoolManager::on_destroy() {
    // Filings still waiting for their frame are dropped before the manager goes.
    stop_all_routines();
    if (!showLogs) return;
    std::string line = "[PoolManager] Instantiations: ";
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (i > 0) line += ", ";
        // The pool is held through a Ref that may no longer resolve here, in which case its count
        // is given as 0.
        const ObjectPool* p = templates[i].second.get();
        line += templates[i].first + " = " + std::to_string(p ? p->Instantiations : 0);
    }
    eng::log::info(line);
}

}  // namespace Tarnwick::Utils

WK_ASSET(Tarnwick::Utils::ObjectPool, "Tarnwick.Utils.ObjectPool") {
    using Tarnwick::Utils::ObjectPool;
    f.field("Id", &ObjectPool::Id);
    f.field("Template", &ObjectPool::Template);
    f.field("StartSize", &ObjectPool::StartSize);
    f.field("IsCanvasObject", &ObjectPool::IsCanvasObject);
    f.field("pooler", &ObjectPool::pooler);
    f.field("Instantiations", &ObjectPool::Instantiations);
}

WK_ASSET(Tarnwick::Utils::PoolGroup, "Tarnwick.Utils.PoolGroup") {
    f.field("pools", &Tarnwick::Utils::PoolGroup::pools);
}

WK_COMPONENT(Tarnwick::Utils::PoolManager, "Tarnwick.Utils.PoolManager") {
    using Tarnwick::Utils::PoolManager;
    // pools and templates are not listed below, since InitializeSingleton builds them from
    // poolGroup.
    f.field("dontDestroyOnLoad", &PoolManager::dontDestroyOnLoad);
    f.field("canvasObjectPool", &PoolManager::canvasObjectPool);
    f.field("poolGroup", &PoolManager::poolGroup);
    f.field("showLogs", &PoolManager::showLogs);
}

WK_COMPONENT(Tarnwick::Utils::PoolManager::PoolObjectDeactivationCaller,
             "Tarnwick.Utils.PoolManager.PoolObjectDeactivationCaller") {}
