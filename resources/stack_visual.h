#pragma once
/// Makes a carried stack lag behind its carrier: the stack's movement is smoothed by a critically
/// damped spring, and each object is pushed back along it in proportion to its height in the stack.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/animation_curve.h"

#include <glm/glm.hpp>

namespace Tarnwick::Utils {
class Stack;
}

namespace Tarnwick::Woldkeep {

class StackVisual : public eng::Component {
public:
    float smoothTime = 0;
    /// How strongly an object lags, by its fraction of the way up the stack.
    eng::AnimationCurve curve;
    /// The stack of the same scene object, taken on the first frame.
    eng::Ref<Utils::Stack> stack;
    eng::Ref<eng::SceneObject> stackTransform;
    glm::vec3 lastStackPosition{0.0f};
    glm::vec3 moveVector{0.0f};
    glm::vec3 velocity{0.0f};

    void on_start() override;
    void on_physics_step() override;
};

}  // namespace Tarnwick::Woldkeep
