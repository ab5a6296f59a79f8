/*
 * Announces a bark, then looks up the sheep colliders around this object and triggers the scare
 * reaction on those that have a SheepVisual.
 */
#include "game/dog_bark.h"

#include <vector>

#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "game/sheep_visual.h"

namespace Tarnwick::Woldkeep {

void DogBark::Cast() {
    // Raised before the layer lookup, so listeners such as the bark sound react even when the
    // layer is missing and no sheep can be found.
    OnDogBarked.raise();
    eng::PhysicsSystem& physics = eng::PhysicsSystem::get();
    const int layer = physics.layers().index_of("Sheep");
    if (layer < 0) {
        eng::log::error("[DogBark] '" + name() + "': no physics layer is named \"Sheep\"; the bark reaches no sheep.");
        return;
    }
    std::vector<eng::Collider*> found;
    // The mask limits the query to the one layer, and colliders without a SheepVisual are passed
    // over afterwards.
    physics.overlap_sphere(transform().position(), radius, eng::physics::LayerTable::bit(layer), true, found);
    for (eng::Collider* c : found)
        if (SheepVisual* visual = c->get_component<SheepVisual>()) visual->Scare();
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::DogBark;
WK_COMPONENT(DogBark, "Tarnwick.Woldkeep.DogBark") { f.field("radius", &DogBark::radius); }
WK_EXPOSE(DogBark, Cast);
