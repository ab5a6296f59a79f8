#pragma once
/// Each interaction shortens the cooldown by `rebuyCooldownTimeFactor` until it is within `limit`.
#include "economy/buy_method.h"

namespace Tarnwick::Bank {

class DecreaseCooldownBuyMethod : public BuyMethod {
public:
    float rebuyCooldownTimeFactor = 1.1f;
    float limit = 0.1f;
    float actualTimerPerInteraction = 0;

    void EnterInBuyable() override { actualTimerPerInteraction = cooldownForBuy; }
    float GetCooldownTime() override;
};

}  // namespace Tarnwick::Bank
