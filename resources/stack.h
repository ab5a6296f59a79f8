#pragma once
/// Lays out objects in a grid of slots under a root transform, bottom first. Slots along x
/// alternate right and left of the centre line; `FillDirection` picks whether rows grow along z
/// and layers upwards (`XZY`) or rows grow upwards and sheets along z (`XYZ`).
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace Tarnwick::Utils {

class Stack : public eng::Component {
public:
    enum class FillDirection : int { XZY = 0, XYZ = 1, XYZ_XZY = 2 };

    /// Parent of the stacked objects (optional: the stack's own object).
    eng::Ref<eng::SceneObject> root;
    /// Space objects by their rendered size instead of `objDistance` in `Organize()`.
    bool useObjectsBounds = false;
    glm::vec3 objDistance{0.0f};
    glm::ivec3 limits{1, 1, 1};
    FillDirection fillDirection = FillDirection::XZY;
    /// Local position of the next free slot.
    glm::vec3 nextPosition{0.0f};
    /// The stacked objects, bottom first.
    std::vector<eng::Ref<eng::SceneObject>> objs;

    eng::Transform& RootObj() const;
    glm::vec3 ObjDistance() const { return objDistance; }
    glm::ivec3 Limits() const { return limits; }
    glm::vec3 NextLocalPosition() const { return nextPosition; }
    /// World position of `RootObj` plus the next slot's local position (no rotation or scale).
    glm::vec3 NextPosition() const;
    const std::vector<eng::Ref<eng::SceneObject>>& Objs() const { return objs; }
    int Count() const { return static_cast<int>(objs.size()); }
    /// The last child of the stack's own transform, or the transform itself.
    eng::Transform& HighestStackTransform() const;

    glm::vec3 GetPositionByIndex(int n) const { return GetPositionByIndex(n, objDistance); }
    glm::vec3 GetPositionByIndex(int n, glm::vec3 distance) const;

    void Add(eng::SceneObject& obj, bool snapToPosition);
    /// The object at `index`, or null (destroyed or out of range).
    eng::SceneObject* Get(int index) const;
    /// The first live object with that name, or null.
    eng::SceneObject* Get(std::string_view name) const;
    eng::SceneObject* RemoveAt(int index, bool organize) { return RemoveAt(index, organize, true, false); }
    /// Null when destroyed (the entry stays), when `destroy` is set, or when out of range (logged).
    eng::SceneObject* RemoveAt(int index, bool organize, bool findNextPosition, bool destroy);
    eng::SceneObject* Remove(std::string_view name, bool organize);
    void Clear(bool organize);
    void ClearAndDestroy();
    void Organize();
    void Organize(glm::vec3 distance);
    void ToggleStackObjects(bool active);
    /// Child `index` of the stack's own transform, or null.
    eng::Transform* GetChild(int index) const;

    void on_create() override;
    void on_destroy() override;
};

}  // namespace Tarnwick::Utils
