/*
 * Flies a visual along an arc to the transaction's target. CreateVisualEffect obtains an object,
 * reuses or adds its ArcMovement and passes it the path, the duration and the callback. Without an
 * object there is no flight, and the callback runs at once.
 */
#include "economy/transaction_arc_movement.h"

#include <utility>

#include "economy/arc_movement.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "foundation/pool_manager.h"

namespace Tarnwick::Bank::Effects {

eng::SceneObject* TransactionArcMovement::GetObjectInPool() { return SpawnVisual(glm::vec3(0)); }

void TransactionArcMovement::CreateVisualEffect(Callback callBack) {
    // The zero position does not matter for the flight, since StartMovement is given Origin() as
    // its start.
    eng::SceneObject* obj = useObjectPooling ? GetObjectInPool() : SpawnVisual(glm::vec3(0));
    if (obj == nullptr) {
        // The reason was logged; the amount is applied rather than lost.
        if (callBack) callBack();
        return;
    }
    if (useRandomRotation) obj->transform().set_rotation(eng::random::rotation());
    // A pooled object keeps its arc component from its last flight.
    ArcMovement* kept = obj->get_component<ArcMovement>();
    // Reusing the kept component stops a pooled object from gathering another ArcMovement with
    // each flight.
    auto& arc = kept != nullptr ? *kept : obj->add_component<ArcMovement>();
    // The callback is moved into the arc, so it must not be used here afterwards.
    arc.StartMovement(Origin(), curveMovement, targetTransform.get(), targetOffSet, objectMovementDuration,
                      std::move(callBack), animationBool);
}

}  // namespace Tarnwick::Bank::Effects

using Tarnwick::Bank::Effects::TransactionArcMovement;
WK_ASSET(TransactionArcMovement, "Tarnwick.Bank.Effects.TransactionArcMovement") {
    f.base<Tarnwick::Bank::Effects::VisualTransactionVariation>();
    f.field("objectMovementDuration", &TransactionArcMovement::objectMovementDuration);
    f.field("curveMovement", &TransactionArcMovement::curveMovement);
    f.field("animationBool", &TransactionArcMovement::animationBool);
    f.field("useRandomRotation", &TransactionArcMovement::useRandomRotation);
}
