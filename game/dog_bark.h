#pragma once
/// The dog's bark: plays the scare reaction of every sheep within `radius`. Changes no sheep state.
#include "engine/core/component.h"
#include "engine/event/event.h"

namespace Tarnwick::Woldkeep {

class DogBark : public eng::Component {
public:
    /// Raised at the start of every bark.
    inline static eng::StaticEvent<> OnDogBarked;
    /// Reach of the bark in world units.
    float radius = 5.0f;

    /// Collects the colliders (triggers included) on the layer "Sheep" within `radius` and scares
    /// every sheep among them.
    void Cast();
};

}  // namespace Tarnwick::Woldkeep
