#pragma once
/// Shortens the cooldown until it reaches `actualTimerMinLimit`, then raises the amount instead.
#include "economy/buy_method.h"

namespace Tarnwick::Bank {

class DecreaseCooldownWithIncreaseValueBuyMethod : public BuyMethod {
public:
    float rebuyCooldownTimeFactor = 1.1f;
    float rebuyValueFactor = 1.1f;
    float actualTimerPerInteraction = 0;
    float actualValueMultiplier = 0;
    float actualTimerMinLimit = 0.016666668f;

    void EnterInBuyable() override {
        actualTimerPerInteraction = cooldownForBuy;
        actualValueMultiplier = 1;
    }
    int GetValueSpentPerInteraction(int amountSpentIdeallyEachInteraction) override;
    float GetCooldownTime() override;
};

}  // namespace Tarnwick::Bank
