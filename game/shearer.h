#pragma once
/// A shearer character of a shearing group. Its shearing animations call `CreateWool` and then
/// `EndShearing` by name; the group listens to both events for the sheep it assigned.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "game/sheep_tag.h"

namespace eng::anim {
class Animator;
}

namespace Tarnwick::Woldkeep {

class Sheep;

class Shearer : public eng::Component {
public:
    /// Raised by `EndShearing()`.
    eng::Event<Shearer*> OnShearingEnded;
    /// Raised by `CreateWool()`.
    eng::Event<Shearer*> OnWoolCreated;

    // Authored.
    /// Where the sheep stands while shorn.
    eng::Ref<eng::SceneObject> ShearingPosition;
    /// Where the wool object appears.
    eng::Ref<eng::SceneObject> WoolPosition;
    /// Plays the colour triggers; must sit on this object so its events reach this component.
    eng::Ref<eng::anim::Animator> Animator;

    // Run time.
    /// The sheep assigned, from assignment until it reaches the group's exit.
    eng::Ref<Sheep> SheepBeingSheared;
    ::Tarnwick::Woldkeep::SheepTag TypeOfWoolBeingCreated = ::Tarnwick::Woldkeep::SheepTag::White;

    /// Animation event: the shearing is over.
    void EndShearing();
    /// Animation event: the wool comes off.
    void CreateWool();

    void on_create() override;
};

}  // namespace Tarnwick::Woldkeep
