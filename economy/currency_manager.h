#pragma once
/// The older name-keyed currency store: integer balances by name, kept in the preference store
/// under "Currency-" + name (written on every change, not flushed). An empty name means the
/// default currency "Default". Only the collectable coin pick-up uses it.
#include <string>
#include <string_view>
#include <vector>

#include "economy/currency_definition.h"
#include "engine/event/event.h"
#include "foundation/singleton.h"

namespace Tarnwick::ForgewellFramework {

class CurrencyManager : public SingletonBase<CurrencyManager> {
public:
    /// (old, new) for changes of the default currency made without a name.
    inline static eng::StaticEvent<int, int> OnCurrencyUpdate;
    /// (name, old, new) for changes made with a name.
    inline static eng::StaticEvent<std::string, int, int> OnCustomCurrencyUpdate;
    static constexpr std::string_view DefaultCurrencyName = "Default";

    /// Names (unique) and starting balances.
    std::vector<CurrencyDefinition> startingCurrencies;
    /// The live balances, in the order they were added.
    std::vector<CurrencyDefinition> currencyList;

    /// The default currency's balance; writing it is `SetCurrency(value)`.
    static int Currency() { return GetCurrencyValue(""); }

    /// −1 (with an error) for a name that is not loaded.
    static int GetCurrencyValue(std::string_view name);
    static void SetCurrency(int value, std::string_view name = "");
    static void AddCurrency(int addValue, std::string_view name = "");
    static void SetCurrencySilently(int value, std::string_view name = "");
    static void AddCurrencySilently(int addValue, std::string_view name = "");
    /// Changes at once; announces after `delay` seconds of game time, with the values of that moment.
    static void SetCurrencyDelayed(int value, float delay, std::string_view name = "");
    static void AddCurrencyDelayed(int addValue, float delay, std::string_view name = "");

    /// Announces every balance (at each level start, `LevelEvents::OnStartLevel`), so listeners
    /// can show them.
    void GameStarted();

    void on_destroy() override;

protected:
    bool InitializeSingleton() override;

private:
    CurrencyDefinition* Find(std::string_view name);
    /// Sets, stores and returns the definition (created with 0 when missing).
    CurrencyDefinition& Set(int value, std::string_view name);
    void Announce(std::string_view asked, std::string_view name);
    static CurrencyManager* Manager();
    bool subscribed_ = false;
};

}  // namespace Tarnwick::ForgewellFramework
