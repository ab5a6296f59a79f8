#pragma once
/// The fly-to-counter effect of a currency: particles that carry the currency's icon from one
/// place to another. A currency shows its gains and spends only through this interface.
#include <functional>

#include "engine/core/data_asset.h"

namespace eng {
class Transform;
}

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::Bank::Effects {

class CurrencyEffectBase : public eng::DataAsset {
public:
    using Callback = std::function<void()>;

    /// Flies a gain from `from` to `to`.
    virtual void GainCurrencyWithParticles(eng::Transform* from, eng::Transform* to, Currency* currency) = 0;
    /// As above; `onFinished` runs once the flight is over.
    virtual void GainCurrencyWithParticles(eng::Transform* from, eng::Transform* to, Currency* currency,
                                           Callback onFinished) = 0;
    virtual void GainCurrencyWithParticles(eng::Transform* from, eng::Transform* to, Currency* currency, float delay,
                                           float speed) = 0;
    virtual void GainCurrencyWithParticles(eng::Transform* from, eng::Transform* to, Currency* currency, float delay,
                                           float speed, Callback onFinished) = 0;
    /// Flies a spend from `from` to `to`.
    virtual void SpentCurrencyWithParticles(eng::Transform* from, eng::Transform* to, Currency* currency) = 0;
    /// As above; true when the effect started (then `onFinished` runs once it is over).
    virtual bool SpentCurrencyWithParticles(eng::Transform* from, eng::Transform* to, Currency* currency,
                                            Callback onFinished) = 0;
    virtual void SpentCurrencyWithParticles(eng::Transform* from, eng::Transform* to, Currency* currency, float delay,
                                            float speed) = 0;
    virtual bool SpentCurrencyWithParticles(eng::Transform* from, eng::Transform* to, Currency* currency, float delay,
                                            float speed, Callback onFinished) = 0;
};

}  // namespace Tarnwick::Bank::Effects
