/*
 * Computes each new balance from the stored one and reports the change. Gain and Spend both go
 * through SetCurrentValue, which writes the store before it raises the change events. The
 * WithEffects variants hand Gain or Spend to the effect as its completion callback, while
 * GainEffects and SpentEffects by themselves change no balance.
 */
#include "economy/currency.h"

#include <cstdint>
#include <limits>

#include "economy/currencies.h"
#include "economy/currency_effect_base.h"
#include "engine/data/fields.h"
#include "engine/data/bound_event_codec.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "persistence/progress_commit.h"

namespace Tarnwick::Bank {
namespace {

// Balances are 32-bit; a change that would wrap stops at the limit instead.
int Offset(int value, std::int64_t delta) {
    // The sum is taken in 64 bits, so it cannot wrap before the checks: 2147483640 + 10 gives
    // 2147483650, which is returned as 2147483647.
    const std::int64_t sum = value + delta;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

Effects::CurrencyEffectBase* Currency::Effects() const { return currencyEffect.get(); }

const std::string& Currency::SaveKey() const {
    // The key is cached and rebuilt when the asset's name differs from the one it was built from.
    if (saveKey_.empty() || keyName_ != name()) {
        keyName_ = name();
        saveKey_ = "Bank_" + keyName_;
    }
    return saveKey_;
}

int Currency::CurrentValue() const { return eng::prefs::get_int(SaveKey(), initialValue); }

void Currency::SetCurrentValue(int value) {
    // Must be read before SaveCurrency overwrites the stored value, or listeners would get the new
    // balance as the old one.
    const int old = CurrentValue();
    currentValue = value;
    SaveCurrency();
    OnUpdateCurrency.raise(old, value);
    OnUpdateCurrencyEditorEvent.invoke();
    if (Currencies* group = currencies.get()) group->OnUpdateCurrency.invoke();
    Currencies::OnAnyCurrencyUpdate.raise(old, value);
    Currencies::OnCustomCurrencyUpdate.raise(this, old, value);
    // Only a real rise counts: Gain(0) raises the update events and the group's gain event, but
    // not this one.
    if (old < value) OnGainCurrencyEditorEvent.invoke();
}

// Flushed with the progress it goes with (see persistence/progress_commit.h).
void Currency::SaveCurrency() {
    const std::string& key = SaveKey();
    // An absent key reads as 0 here, not as `initialValue`: with an initial 50, a first gain of 10
    // reports (0, 60) to OnUpdateSave but (50, 60) to OnUpdateCurrency.
    const int before = eng::prefs::get_int(key, 0);
    SaveSystem::ProgressCommit::SetPreferenceInt(key, currentValue);
    const int after = eng::prefs::get_int(key, 0);
    OnUpdateSave.raise(before, after);
}

void Currency::Gain(int count) {
    SetCurrentValue(Offset(CurrentValue(), count));
    if (Currencies* group = currencies.get()) group->OnGainCurrency.invoke();
}

void Currency::Spend(int count) {
    // Widened before the negation, because the negative of the smallest int does not fit in an
    // int.
    SetCurrentValue(Offset(CurrentValue(), -static_cast<std::int64_t>(count)));
    if (Currencies* group = currencies.get()) group->OnSpentCurrency.invoke();
}

eng::Transform* Currency::Anchor() const {
    eng::SceneObject* anchor = UITransform.get();
    return anchor ? &anchor->transform() : nullptr;
}

bool Currency::HasEffects() const {
    if (Effects()) return true;
    eng::log::error("[Currency] " + name() + " has no currency effect.");
    return false;
}

// Without an effect the balance still changes: a missing visual must not lose the player's coins.
void Currency::GainWithEffects(int count, eng::Transform* from) {
    // The effect may finish later, so the callback holds a reference it can test and skips the
    // change if the currency is gone.
    eng::Ref<Currency> self(this);
    GainEffects(from, [self, count] {
        if (self) self->Gain(count);
    });
}

void Currency::SpentWithEffects(int count, eng::Transform* to) {
    eng::Ref<Currency> self(this);
    SpentEffects(to, [self, count] {
        if (self) self->Spend(count);
    });
}

void Currency::GainEffects(eng::Transform* from) {
    if (HasEffects()) Effects()->GainCurrencyWithParticles(from, Anchor(), this);
}

void Currency::GainEffects(eng::Transform* from, std::function<void()> onFinished) {
    if (!HasEffects()) {
        // Runs before this call returns, so without an effect GainWithEffects changes the balance
        // immediately.
        if (onFinished) onFinished();
        return;
    }
    Effects()->GainCurrencyWithParticles(from, Anchor(), this, std::move(onFinished));
}

void Currency::SpentEffects(eng::Transform* to) {
    if (HasEffects()) Effects()->SpentCurrencyWithParticles(Anchor(), to, this);
}

void Currency::SpentEffects(eng::Transform* to, std::function<void()> onFinished) {
    if (!HasEffects()) {
        if (onFinished) onFinished();
        return;
    }
    Effects()->SpentCurrencyWithParticles(Anchor(), to, this, std::move(onFinished));
}

void Currency::ResetCurrency() {
    SetCurrentValue(0);
    // Must follow SetCurrentValue, which stores a 0 under this key. With an initial 50, listeners
    // are told 0, and the next CurrentValue gives 50.
    eng::prefs::delete_key(SaveKey());
    eng::prefs::flush();  // so that the next run reads `initialValue` too
}

void Currency::Initialize(Currencies* group, int initial) {
    currencies = eng::Ref<Currencies>(group);
    initialValue = initial;
}

}  // namespace Tarnwick::Bank

// `currentValue` and `UITransform` are not registered: the balance is read from the preference
// store, and CurrencyHUD sets the anchor at run time.
WK_ASSET(Tarnwick::Bank::Currency, "Tarnwick.Bank.Currency") {
    using Tarnwick::Bank::Currency;
    f.field("icon", &Currency::icon);
    f.field("currencies", &Currency::currencies);
    f.field("initialValue", &Currency::initialValue);
    f.field("currencyEffect", &Currency::currencyEffect);
    f.field("OnUpdateCurrencyEditorEvent", &Currency::OnUpdateCurrencyEditorEvent);
    f.field("OnGainCurrencyEditorEvent", &Currency::OnGainCurrencyEditorEvent);
    f.field("OnSpentCurrencyEditorEvent", &Currency::OnSpentCurrencyEditorEvent);
}
