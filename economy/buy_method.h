#pragma once
/// How the generic bank buyer pays: the amount per interaction and the cooldown between
/// interactions. The base pays the ideal amount every `cooldownForBuy` seconds.
#include "engine/core/data_asset.h"

namespace Tarnwick::Bank {

class BuyMethod : public eng::DataAsset {
public:
    float cooldownForBuy = 0.1f;

    float CooldownForBuy() const { return cooldownForBuy; }
    void SetCooldownForBuy(float value) { cooldownForBuy = value; }

    virtual int GetValueSpentPerInteraction(int amountSpentIdeallyEachInteraction) {
        return amountSpentIdeallyEachInteraction;
    }
    virtual void EnterInBuyable() {}
    virtual void ExitInBuyable() {}
    virtual float GetCooldownTime() { return cooldownForBuy; }
};

}  // namespace Tarnwick::Bank
