#pragma once
/// A group of currencies, and the static events that report a change of any currency.
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"

namespace Tarnwick::Bank {

class Currency;

class Currencies : public eng::DataAsset {
public:
    /// (old, new) after any currency's balance changed.
    inline static eng::StaticEvent<int, int> OnAnyCurrencyUpdate;
    /// (currency, old, new) after any currency's balance changed.
    inline static eng::StaticEvent<Currency*, int, int> OnCustomCurrencyUpdate;
    /// Raised by a member currency on every change, on gains and on spends.
    eng::BoundEvent<> OnUpdateCurrency;
    eng::BoundEvent<> OnGainCurrency;
    eng::BoundEvent<> OnSpentCurrency;
    std::vector<eng::Ref<Currency>> currencies;

    std::vector<eng::Ref<Currency>>& List() { return currencies; }
    void AddCurrencyToList(Currency* currency);
};

}  // namespace Tarnwick::Bank
