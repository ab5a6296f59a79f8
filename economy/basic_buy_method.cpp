#include "economy/basic_buy_method.h"

#include "engine/data/fields.h"

namespace {
// The shared cooldown field, listed after the method's own fields.
template <class T>
float T::*Cooldown() {
    return static_cast<float T::*>(&Tarnwick::Bank::BuyMethod::cooldownForBuy);
}
}  // namespace

using Tarnwick::Bank::BasicBuyMethod;
WK_ASSET(BasicBuyMethod, "Tarnwick.Bank.BasicBuyMethod") { f.field("cooldownForBuy", Cooldown<BasicBuyMethod>()); }
