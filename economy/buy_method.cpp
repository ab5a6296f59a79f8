/*
 * Makes BuyMethod a data asset with its cooldown as field.
 */
#include "economy/buy_method.h"

#include "engine/data/fields.h"

using Tarnwick::Bank::BuyMethod;
WK_ASSET(BuyMethod, "Tarnwick.Bank.BuyMethod") { f.field("cooldownForBuy", &BuyMethod::cooldownForBuy); }
