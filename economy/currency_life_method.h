#pragma once
/// How currency effects create and remove their scene objects. The base instantiates and
/// destroys; a derived strategy may reuse objects instead.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/data_asset.h"
#include "engine/core/scene_object.h"

namespace Tarnwick::Bank {

class CurrencyLifeMethod : public eng::DataAsset {
public:
    /// A copy of `original` at `position`, `rotation`; nullptr (with an error) without a template.
    virtual eng::SceneObject* Instantiate(eng::SceneObject* original, const glm::vec3& position,
                                          const glm::quat& rotation);
    /// Removes an object made by `Instantiate` (deferred to the end of the frame).
    virtual void Destroy(eng::SceneObject* object);
};

}  // namespace Tarnwick::Bank
