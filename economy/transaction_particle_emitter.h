#pragma once
/// Ticks shown as a burst spawned at the origin; each tick is applied as its burst appears.
#include "economy/visual_transaction_variation.h"

namespace Tarnwick::Bank::Effects {

class TransactionParticleEmitter : public VisualTransactionVariation {
public:
    void CreateVisualEffect(Callback callBack) override;
};

}  // namespace Tarnwick::Bank::Effects
