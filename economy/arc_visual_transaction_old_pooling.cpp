/*
 * Supplies an arc payment's flying objects from the pool kept under the template's name, and
 * returns null when no template is set.
 */
#include "economy/arc_visual_transaction_old_pooling.h"

#include "engine/data/fields.h"
#include "foundation/object_pool_old.h"

namespace Tarnwick::Woldkeep {

eng::SceneObject* ArcVisualTransactionOldPooling::GetObjectInPool() {
    if (!visualObject) return nullptr;
    return ObjectPool_Old::GetObject(visualObject->name(), Origin());
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::ArcVisualTransactionOldPooling;
WK_ASSET(ArcVisualTransactionOldPooling, "Tarnwick.Woldkeep.ArcVisualTransactionOldPooling") {
    f.base<Tarnwick::Bank::Effects::TransactionArcMovement>();
}
