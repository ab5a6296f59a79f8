#pragma once
/// An arrow that turns, on the ground plane, towards a target; its visible child is hidden while
/// the target is closer than `hideBelowDistance` or when there is none.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Tarnwick::Tutorials {

class TutorialPointingArrow : public eng::Component {
  public:
    float hideBelowDistance = 3.0f;
    eng::Ref<eng::SceneObject> childArrow;
    /// The target's object (its transform is what the arrow turns to).
    eng::Ref<eng::SceneObject> target;
    glm::vec3 direction{0.0f};

    void on_start() override { CheckForTarget(); }
    void on_late_frame() override { PointTowardsTarget(); }
    virtual void CheckForTarget();
    virtual void PointTowardsTarget();
    virtual void DisableArrow();
    virtual void EnableArrow();
    void SetTarget(eng::Transform* newTarget);
    void RemoveTarget();
};

}  // namespace Tarnwick::Tutorials
