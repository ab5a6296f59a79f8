#pragma once
/// The framework pool: named pools of ready, inactive copies of templates. An object goes out with
/// `GetObject` and comes back simply by being deactivated (its `PoolObjectDeactivationCaller`
/// returns it); destroying it removes it for good. Pools grow on demand and never shrink.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"
#include "foundation/object_pool.h"
#include "foundation/pool_group.h"
#include "foundation/singleton.h"

namespace Tarnwick::Utils {

class PoolManager : public Singleton<PoolManager> {
public:
    /// Added to every pooled object: when the object is deactivated it goes back to the pool.
    class PoolObjectDeactivationCaller : public eng::Component {
    public:
        void on_disable() override;
    };

    /// Parent of the copies of canvas pools.
    eng::Ref<eng::SceneObject> canvasObjectPool;
    eng::Ref<PoolGroup> poolGroup;
    bool showLogs = false;
    /// Filed (inactive) objects by pool name, first out first.
    std::unordered_map<std::string, std::vector<eng::Ref<eng::SceneObject>>> pools;
    /// The pools by name, in registration order.
    std::vector<std::pair<std::string, eng::Ref<ObjectPool>>> templates;

    /// True only when a manager exists and its `showLogs` is set.
    static bool ShowLogs();

    /// An object of the pool `name` at `position` (rotation: none means identity), activated when
    /// `activate`. None, with an error when `ShowLogs`, when no pool has that name.
    static eng::SceneObject* GetObject(std::string_view name, glm::vec3 position,
                                       std::optional<glm::quat> rotation = std::nullopt, bool activate = true);
    /// The same for the first pool whose template is `original`.
    static eng::SceneObject* GetObject(const eng::SceneObject& original, glm::vec3 position,
                                       std::optional<glm::quat> rotation = std::nullopt, bool activate = true);
    /// Deactivates `obj`; one frame later it is parented back under the pool and filed (once).
    static void ReturnObjectToPool(eng::SceneObject& obj);

    void on_destroy() override;

protected:
    /// Warms the pools up, then runs the singleton step.
    bool InitializeSingleton() override;

private:
    ObjectPool* FindPool(std::string_view name) const;
    eng::Transform* ParentFor(const ObjectPool& pool);
    eng::SceneObject* Take(std::string_view name, glm::vec3 position, glm::quat rotation, bool activate);
    void File(eng::Ref<eng::SceneObject> obj);
    eng::Routine FileNextFrame(eng::Ref<eng::SceneObject> obj);
};

}  // namespace Tarnwick::Utils
