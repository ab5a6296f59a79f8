#pragma once
/// The game's own pool of ready, inactive copies, configured on the component. Objects come back
/// by being deactivated, as with the framework pool. The first pool created is the one in use; a
/// later one destroys its scene object. It does not survive scene loads.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"

namespace Tarnwick::Woldkeep {

/// One pool of `ObjectPool_Old`.
struct ObjectDefinition {
    std::string id;
    eng::Ref<eng::SceneObject> go;
    /// Copies made at start.
    int qty = 0;
    bool isCanvasObject = false;
    /// Copies made on demand after start.
    int instantiations = 0;
};

class ObjectPool_Old : public eng::Component {
public:
    class PoolObjectDeactivationCaller : public eng::Component {
    public:
        void on_disable() override;
    };

    /// The pool in use.
    inline static eng::Ref<ObjectPool_Old> instance;

    eng::Ref<eng::SceneObject> canvasObjectPool;
    std::vector<ObjectDefinition> objects;
    /// Filed (inactive) objects by name, first out first.
    std::unordered_map<std::string, std::vector<eng::Ref<eng::SceneObject>>> pool;
    /// Index into `objects` by pool name, in registration order.
    std::vector<std::pair<std::string, std::size_t>> templates;

    /// An object of the pool `name` at `position` (rotation: none means identity), activated when
    /// `activate`. None, with an error, when no pool has that name.
    static eng::SceneObject* GetObject(std::string_view name, glm::vec3 position,
                                       std::optional<glm::quat> rotation = std::nullopt, bool activate = true);
    /// Deactivates and files `obj` under its name at once; it is parented back under the pool 0.1 s
    /// later.
    static void PoolObject(eng::SceneObject& obj);

    void on_create() override;
    void on_destroy() override;

private:
    ObjectDefinition* FindDefinition(std::string_view name);
    eng::Transform* ParentFor(const ObjectDefinition& definition);
    static void EnsureResetRegistered();
    eng::Routine ReparentLater(eng::Ref<eng::SceneObject> obj);
};

}  // namespace Tarnwick::Woldkeep
