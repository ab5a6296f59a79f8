/*
 * Appends to a group's list, where a currency added twice is listed twice, and registers that list
 * and the three per-group events as data fields, leaving the static events out.
 */
#include "economy/currencies.h"

#include "economy/currency.h"
#include "engine/data/fields.h"
#include "engine/data/bound_event_codec.h"

namespace Tarnwick::Bank {

void Currencies::AddCurrencyToList(Currency* currency) { currencies.emplace_back(currency); }

}  // namespace Tarnwick::Bank

WK_ASSET(Tarnwick::Bank::Currencies, "Tarnwick.Bank.Currencies") {
    using Tarnwick::Bank::Currencies;
    f.field("OnUpdateCurrency", &Currencies::OnUpdateCurrency);
    f.field("OnGainCurrency", &Currencies::OnGainCurrency);
    f.field("OnSpentCurrency", &Currencies::OnSpentCurrency);
    f.field("currencies", &Currencies::currencies);
}
