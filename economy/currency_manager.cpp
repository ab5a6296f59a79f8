/*
 * Keeps named integer balances in memory and writes each change through to the preference store.
 * The static calls look up the one live manager, then go through Set, which changes and stores a
 * balance, and Announce, which raises the event; the silent variants skip Announce. Balances are
 * loaded in InitializeSingleton, which also hooks the level start so that listeners hear the
 * current values again.
 */
#include "economy/currency_manager.h"

#include <cstdint>
#include <limits>

#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "foundation/generic_coroutines.h"
#include "levels/level_events.h"

namespace Tarnwick::ForgewellFramework {
namespace {

std::string_view NameOrDefault(std::string_view name) {
    return name.empty() ? CurrencyManager::DefaultCurrencyName : name;
}

std::string StoreKey(std::string_view name) { return "Currency-" + std::string(name); }

// Adds in 64 bits and clamps, so a balance sticks at the limit instead of wrapping: 2147483647 + 5
// gives 2147483647.
int Sum(int a, int b) {
    const std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}

}  // namespace

CurrencyManager* CurrencyManager::Manager() {
    CurrencyManager* manager = Instance();
    if (!manager) eng::log::error("[CurrencyManager] No currency manager is loaded.");
    return manager;
}

bool CurrencyManager::InitializeSingleton() {
    if (!SingletonBase<CurrencyManager>::InitializeSingleton()) return false;
    if (startingCurrencies.empty()) startingCurrencies.emplace_back(std::string(DefaultCurrencyName), 0);
    for (const CurrencyDefinition& start : startingCurrencies) {
        // Find searches currencyList, which this loop is filling, so a hit means an earlier entry
        // has the same name.
        if (Find(start.name)) {
            eng::log::error("[CurrencyManager] Currency " + start.name + " is listed twice; the first is kept.");
            continue;
        }
        CurrencyDefinition loaded = start.Clone();
        // The stored balance wins; the starting value is only the fallback handed to the store.
        loaded.value = eng::prefs::get_int(StoreKey(start.name), start.value);
        currencyList.push_back(std::move(loaded));
    }
    Levels::LevelEvents::OnStartLevel.add(this, &CurrencyManager::GameStarted);
    subscribed_ = true;
    return true;
}

void CurrencyManager::on_destroy() {
    // An instance that was refused in InitializeSingleton never subscribed, so it has nothing to
    // remove.
    if (subscribed_) Levels::LevelEvents::OnStartLevel.remove(this, &CurrencyManager::GameStarted);
}

void CurrencyManager::GameStarted() {
    for (const CurrencyDefinition& d : currencyList) {
        if (d.name == DefaultCurrencyName) {
            OnCurrencyUpdate.raise(d.oldValue, d.value);
        } else {
            OnCustomCurrencyUpdate.raise(d.name, d.oldValue, d.value);
        }
    }
}

// The pointer goes into currencyList, so adding a currency can invalidate it; don't keep it across
// a Set.
CurrencyDefinition* CurrencyManager::Find(std::string_view name) {
    for (CurrencyDefinition& d : currencyList)
        if (d.name == name) return &d;
    return nullptr;
}

CurrencyDefinition& CurrencyManager::Set(int value, std::string_view name) {
    const std::string_view key = NameOrDefault(name);
    CurrencyDefinition* d = Find(key);
    if (!d) d = &currencyList.emplace_back(std::string(key), 0);
    // The old value must be saved before the overwrite, because Announce later reports this pair.
    d->oldValue = d->value;
    d->value = value;
    eng::prefs::set_int(StoreKey(key), d->value);
    return *d;
}

// `name` picks the balance and `asked` picks the event. Asking for "Default" by name therefore
// raises the custom event, while an empty name raises the plain one for the same balance.
void CurrencyManager::Announce(std::string_view asked, std::string_view name) {
    const CurrencyDefinition* d = Find(NameOrDefault(name));
    if (!d) return;
    if (asked.empty()) {
        OnCurrencyUpdate.raise(d->oldValue, d->value);
    } else {
        OnCustomCurrencyUpdate.raise(std::string(asked), d->oldValue, d->value);
    }
}

int CurrencyManager::GetCurrencyValue(std::string_view name) {
    const std::string_view key = NameOrDefault(name);
    CurrencyManager* manager = Manager();
    if (const CurrencyDefinition* d = manager ? manager->Find(key) : nullptr) return d->value;
    eng::log::error("[CurrencyManager] Currency " + std::string(key) + " is not initialized yet.");
    return -1;
}

void CurrencyManager::SetCurrency(int value, std::string_view name) {
    if (CurrencyManager* manager = Manager()) {
        manager->Set(value, name);
        manager->Announce(name, name);
    }
}

void CurrencyManager::AddCurrency(int addValue, std::string_view name) {
    SetCurrency(Sum(addValue, GetCurrencyValue(name)), name);
}

void CurrencyManager::SetCurrencySilently(int value, std::string_view name) {
    if (CurrencyManager* manager = Manager()) manager->Set(value, name);
}

void CurrencyManager::AddCurrencySilently(int addValue, std::string_view name) {
    SetCurrencySilently(Sum(addValue, GetCurrencyValue(name)), name);
}

void CurrencyManager::SetCurrencyDelayed(int value, float delay, std::string_view name) {
    CurrencyManager* manager = Manager();
    if (!manager) return;
    manager->Set(value, name);
    // The reference lets the delayed call notice that the manager has gone, and the name is copied
    // into a string because the caller's view may not outlive the delay.
    eng::Ref<CurrencyManager> self(manager);
    Utils::GenericCoroutines::DoAfterTime(
        delay,
        [self, asked = std::string(name)] {
            // The balance is looked up when the delay ends. From 10, setting 20 and then 30 within
            // the delay makes both announcements report (20, 30).
            if (self) self->Announce(asked, asked);
        },
        eng::Ref<eng::Component>(manager));
}

void CurrencyManager::AddCurrencyDelayed(int addValue, float delay, std::string_view name) {
    // The sum is taken now, not after the delay; only the announcement waits.
    SetCurrencyDelayed(Sum(addValue, GetCurrencyValue(name)), delay, name);
}

}  // namespace Tarnwick::ForgewellFramework

// currencyList is left out because InitializeSingleton rebuilds it from startingCurrencies and the
// store.
WK_COMPONENT(Tarnwick::ForgewellFramework::CurrencyManager, "Tarnwick.ForgewellFramework.CurrencyManager") {
    using Tarnwick::ForgewellFramework::CurrencyManager;
    f.field("dontDestroyOnLoad", &CurrencyManager::dontDestroyOnLoad);
    f.field("startingCurrencies", &CurrencyManager::startingCurrencies);
}
