/*
 * Shortens the wait between payments by dividing a running timer each time the cooldown is asked
 * for. EnterInBuyable must load that timer from cooldownForBuy first.
 */
#include "economy/decrease_cooldown_buy_method.h"

#include "engine/data/fields.h"

namespace Tarnwick::Bank {

float DecreaseCooldownBuyMethod::GetCooldownTime() {
    // The test comes before the division, so the last step may land below the limit: with the
    // defaults, 0.105 becomes about 0.095 and then stays.
    if (actualTimerPerInteraction > limit) actualTimerPerInteraction /= rebuyCooldownTimeFactor;
    return actualTimerPerInteraction;
}

}  // namespace Tarnwick::Bank

namespace {
// The shared cooldown field, listed after the method's own fields.
template <class T>
float T::*Cooldown() {
    return static_cast<float T::*>(&Tarnwick::Bank::BuyMethod::cooldownForBuy);
}
}  // namespace

using Tarnwick::Bank::DecreaseCooldownBuyMethod;
WK_ASSET(DecreaseCooldownBuyMethod, "Tarnwick.Bank.DecreaseCooldownBuyMethod") {
    f.field("rebuyCooldownTimeFactor", &DecreaseCooldownBuyMethod::rebuyCooldownTimeFactor);
    f.field("limit", &DecreaseCooldownBuyMethod::limit);
    f.field("actualTimerPerInteraction", &DecreaseCooldownBuyMethod::actualTimerPerInteraction);
    f.field("cooldownForBuy", Cooldown<DecreaseCooldownBuyMethod>());
}
