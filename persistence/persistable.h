#pragma once
/// How a component (or data asset) says whether and how its state persists.
#include "engine/core/scene_object.h"

namespace Tarnwick::Utils {

enum class PersistencyType : int {
    /// Persisted under a key built from the scene object's name (shared by every object of that name).
    FullPersistent = 0,
    /// Persisted under a key built from the scene object's unique id (`GetUniqueID`).
    ScenePersistent = 1,
    /// Kept in memory only.
    NonPersistent = 2,
};

class IPersistable {
public:
    virtual ~IPersistable() = default;
    virtual PersistencyType GetPersistencyType() = 0;
    /// The scene object whose identity keys the state.
    virtual eng::SceneObject* GetSceneObject() = 0;
};

}  // namespace Tarnwick::Utils
