#pragma once
/// Pays the ideal amount at a fixed cooldown.
#include "economy/buy_method.h"

namespace Tarnwick::Bank {

class BasicBuyMethod : public BuyMethod {};

}  // namespace Tarnwick::Bank
