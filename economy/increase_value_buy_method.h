#pragma once
/// Each interaction raises the amount by `rebuyValueFactor`.
#include "economy/buy_method.h"

namespace Tarnwick::Bank {

class IncreaseValueBuyMethod : public BuyMethod {
public:
    float rebuyValueFactor = 1.1f;
    float actualValueMultiplier = 0;

    void EnterInBuyable() override { actualValueMultiplier = 1; }
    int GetValueSpentPerInteraction(int amountSpentIdeallyEachInteraction) override;
};

}  // namespace Tarnwick::Bank
