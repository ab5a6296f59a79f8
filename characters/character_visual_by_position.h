#pragma once
/// Derives a path-walking character's animation from how far it moved since the previous frame:
/// "Walk" above `minSpeed` per frame, played at distance ÷ `maxSpeed`.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Body;
namespace anim {
class Animator;
}
}  // namespace eng

namespace Tarnwick::ForgewellFramework {

class CharacterVisualByPosition : public eng::Component {
public:
    eng::Ref<eng::Body> rb;
    eng::Ref<eng::anim::Animator> animator;
    /// Distance per frame above which the character walks.
    float minSpeed = 0.005f;
    /// Distance per frame that plays the walk at normal speed.
    float maxSpeed = 0.15f;
    /// Position at the previous frame.
    glm::vec3 lastPos{0.0f};

    void on_create() override;
    void on_frame() override;
};

}  // namespace Tarnwick::ForgewellFramework
