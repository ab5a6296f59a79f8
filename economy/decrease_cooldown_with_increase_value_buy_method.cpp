/*
 * Speeds up buying in two phases that share actualTimerPerInteraction. GetCooldownTime divides it
 * down to the minimum, and from then on GetValueSpentPerInteraction raises the amount instead.
 * EnterInBuyable resets both the timer and the multiplier.
 */
#include "economy/decrease_cooldown_with_increase_value_buy_method.h"

#include "engine/data/fields.h"

namespace Tarnwick::Bank {

int DecreaseCooldownWithIncreaseValueBuyMethod::GetValueSpentPerInteraction(int amountSpentIdeallyEachInteraction) {
    // The multiplier compounds with each call, so asking for the amount changes the next answer.
    // Once the timer is at the minimum, an ideal amount of 10 gives 11, then 12 (12.1 cut down).
    if (actualTimerPerInteraction <= actualTimerMinLimit) actualValueMultiplier *= rebuyValueFactor;
    return static_cast<int>(actualValueMultiplier * static_cast<float>(amountSpentIdeallyEachInteraction));
}

float DecreaseCooldownWithIncreaseValueBuyMethod::GetCooldownTime() {
    // The first call after EnterInBuyable already shortens the wait: a cooldown of 1 returns about
    // 0.91.
    if (actualTimerPerInteraction > actualTimerMinLimit) actualTimerPerInteraction /= rebuyCooldownTimeFactor;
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

using Tarnwick::Bank::DecreaseCooldownWithIncreaseValueBuyMethod;
WK_ASSET(DecreaseCooldownWithIncreaseValueBuyMethod, "Tarnwick.Bank.DecreaseCooldownWithIncreaseValueBuyMethod") {
    using M = DecreaseCooldownWithIncreaseValueBuyMethod;
    f.field("rebuyCooldownTimeFactor", &M::rebuyCooldownTimeFactor);
    f.field("rebuyValueFactor", &M::rebuyValueFactor);
    f.field("actualTimerPerInteraction", &M::actualTimerPerInteraction);
    f.field("actualValueMultiplier", &M::actualValueMultiplier);
    f.field("actualTimerMinLimit", &M::actualTimerMinLimit);
    f.field("cooldownForBuy", Cooldown<M>());
}
