#pragma once
/// The arc payment visual whose flying objects come from the game's own pool (`ObjectPool_Old`,
/// by the visual object template's name, at the origin with no rotation) instead of the framework
/// pool.
#include "economy/transaction_arc_movement.h"

namespace Tarnwick::Woldkeep {

class ArcVisualTransactionOldPooling : public Bank::Effects::TransactionArcMovement {
  public:
    eng::SceneObject* GetObjectInPool() override;
};

}  // namespace Tarnwick::Woldkeep
