#pragma once
/// The character package's animation driver: "Walk" while the body moves faster than 0.1, played
/// at the body's speed ÷ the controller's top speed.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Body;
namespace anim {
class Animator;
}
}  // namespace eng

namespace Tarnwick::Characters {

class ISpeed;

class CharacterVisuals : public eng::Component {
public:
    eng::Ref<eng::Body> rb;
    eng::Ref<eng::anim::Animator> animator;
    /// The component implementing `ISpeed` on the same object, found on creation (unset when
    /// there is none: the playback speed then stays 1).
    eng::Ref<eng::Component> charController;

    void on_create() override;
    void on_physics_step() override;
};

}  // namespace Tarnwick::Characters
