/*
 * Raises the amount paid with each interaction by compounding a multiplier. EnterInBuyable must
 * set it to 1 first, since a multiplier of 0 stays 0.
 */
#include "economy/increase_value_buy_method.h"

#include "engine/data/fields.h"

namespace Tarnwick::Bank {

int IncreaseValueBuyMethod::GetValueSpentPerInteraction(int amountSpentIdeallyEachInteraction) {
    // Raised before use and cut to a whole number: an ideal amount of 5 gives 5 (from 5.5), then 6
    // (from 6.05).
    actualValueMultiplier *= rebuyValueFactor;
    return static_cast<int>(actualValueMultiplier * static_cast<float>(amountSpentIdeallyEachInteraction));
}

}  // namespace Tarnwick::Bank

namespace {
// The shared cooldown field, listed after the method's own fields.
template <class T>
float T::*Cooldown() {
    return static_cast<float T::*>(&Tarnwick::Bank::BuyMethod::cooldownForBuy);
}
}  // namespace

using Tarnwick::Bank::IncreaseValueBuyMethod;
WK_ASSET(IncreaseValueBuyMethod, "Tarnwick.Bank.IncreaseValueBuyMethod") {
    f.field("rebuyValueFactor", &IncreaseValueBuyMethod::rebuyValueFactor);
    f.field("actualValueMultiplier", &IncreaseValueBuyMethod::actualValueMultiplier);
    f.field("cooldownForBuy", Cooldown<IncreaseValueBuyMethod>());
}
