/*
 * Launches and lands a tick in one call: the callback runs right after the burst is spawned, even
 * if no visual could be made.
 */
#include "economy/transaction_particle_emitter.h"

#include "engine/data/fields.h"

namespace Tarnwick::Bank::Effects {

void TransactionParticleEmitter::CreateVisualEffect(Callback callBack) {
    SpawnVisual(Origin());
    if (callBack) callBack();
}

}  // namespace Tarnwick::Bank::Effects

WK_ASSET(Tarnwick::Bank::Effects::TransactionParticleEmitter, "Tarnwick.Bank.Effects.TransactionParticleEmitter") {
    f.base<Tarnwick::Bank::Effects::VisualTransactionVariation>();
}
