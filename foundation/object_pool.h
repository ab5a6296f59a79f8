#pragma once
/// One pool of the framework pool manager: a template and how many ready copies to make at start.
#include <string>

#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace Tarnwick::Utils {

class PoolGroup;

class ObjectPool : public eng::DataAsset {
public:
    /// The pool's name; every copy carries it as its scene-object name.
    std::string Id;
    eng::Ref<eng::SceneObject> Template;
    /// Copies made at start.
    int StartSize = 0;
    /// The copies live under the UI canvas holder.
    bool IsCanvasObject = false;
    eng::Ref<PoolGroup> pooler;
    /// Copies made on demand after start (reported when the manager ends).
    int Instantiations = 0;

    PoolGroup* Pooler() const { return pooler.get(); }
    void Initialize(PoolGroup* group) { pooler = eng::Ref<PoolGroup>(group); }
};

}  // namespace Tarnwick::Utils
