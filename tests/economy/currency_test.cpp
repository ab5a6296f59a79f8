/*
 * Checks a currency asset whose balance lives in the preferences: changes, the order of their
 * notifications, resetting, reloading, and changes that wait for a visual effect. The fixture
 * loads a currency and the group it belongs to, which refer to each other. Record subscribes to
 * the events of the currency, its group and the static ones and logs them as text in one list, so
 * tests can compare complete sequences. HeldEffect stands in for the particles, letting a test
 * choose when the flight ends.
 */
#include "economy/currency.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currencies.h"
#include "economy/currency_effect_base.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/platform/static_registry.h"
#include "engine/testing/harness.h"
#include "support/temp_folder.h"

namespace {

using Tarnwick::Bank::Currencies;
using Tarnwick::Bank::Currency;
namespace prefs = eng::prefs;

// The group and the currency refer to each other by id, so SetUp loads both texts in one call to
// let the references resolve.
const char* kGroup = R"({"id": "bank", "type": "Tarnwick.Bank.Currencies", "name": "Bank",
  "fields": {"currencies": [{"$asset": "coins"}]}})";
const char* kCoins = R"({"id": "coins", "type": "Tarnwick.Bank.Currency", "name": "Coins",
  "fields": {"initialValue": 10, "currencies": {"$asset": "bank"}}})";

struct CurrencyTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    Currency* coins = nullptr;
    Currencies* bank = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        db.load_texts({{"bank.json", kGroup}, {"coins.json", kCoins}});
        coins = db.get<Currency>("coins");
        bank = db.get<Currencies>("bank");
        // A failed assertion in SetUp skips the test body, so the tests can use both pointers
        // without checking them.
        ASSERT_TRUE(coins && bank);
    }
    void TearDown() override { prefs::wait_until_written(); }

    // Records every notification of a change, in the order they are raised.
    void Record() {
        // Builds a listener for events that carry two values. The name is kept as a bare pointer,
        // which is fine for the string literals passed below but would dangle for a temporary
        // string.
        auto pair = [this](const char* name) {
            return [this, name](int a, int b) { events.push_back(std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")"); };
        };
        auto plain = [this](const char* name) { return [this, name] { events.push_back(name); }; };
        coins->OnUpdateSave.add(pair("save"));
        coins->OnUpdateCurrency.add(pair("update"));
        coins->OnUpdateCurrencyEditorEvent.add_listener(plain("editorUpdate"));
        coins->OnGainCurrencyEditorEvent.add_listener(plain("editorGain"));
        bank->OnUpdateCurrency.add_listener(plain("groupUpdate"));
        bank->OnGainCurrency.add_listener(plain("groupGain"));
        bank->OnSpentCurrency.add_listener(plain("groupSpent"));
        Currencies::OnAnyCurrencyUpdate.add(pair("any"));
        Currencies::OnCustomCurrencyUpdate.add([this](Currency* c, int a, int b) {
            events.push_back("custom:" + c->name() + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
        });
    }
};

TEST_F(CurrencyTest, FreshInstallReadsInitialValueUntilTheFirstChangeIsStored) {
    // The key joins the group's name and the currency's name, so renaming either would lose touch
    // with the stored balance.
    EXPECT_EQ(coins->SaveKey(), "Bank_Coins");
    EXPECT_EQ(coins->CurrentValue(), 10);
    // Reading the balance must not write it; until the first change the value comes from
    // initialValue.
    EXPECT_FALSE(prefs::has_key("Bank_Coins"));
    coins->Gain(5);
    EXPECT_EQ(prefs::get_int("Bank_Coins"), 15);
    // Once 15 is stored, a different initialValue no longer matters.
    coins->initialValue = 99;
    EXPECT_EQ(coins->CurrentValue(), 15);
}

TEST_F(CurrencyTest, GainRaisesEveryNotificationInOrder) {
    Record();
    coins->Gain(5);
    // The save event gives 0 as the old value because nothing was stored yet, while the others
    // give the balance as it was read, 10.
    const std::vector<std::string> expected = {"save(0,15)",  "update(10,15)",        "editorUpdate",
                                               "groupUpdate", "any(10,15)",           "custom:Coins(10,15)",
                                               "editorGain",  "groupGain"};
    EXPECT_EQ(events, expected);
}

TEST_F(CurrencyTest, SpendBelowZeroStoresNegativeAndIsNoGain) {
    Record();
    // There is no floor at zero: 10 - 25 is stored as -15. The group hears of a spend, and no gain
    // events are raised.
    coins->Spend(25);
    EXPECT_EQ(coins->CurrentValue(), -15);
    const std::vector<std::string> expected = {"save(0,-15)", "update(10,-15)",       "editorUpdate", "groupUpdate",
                                               "any(10,-15)", "custom:Coins(10,-15)", "groupSpent"};
    EXPECT_EQ(events, expected);

    events.clear();
    coins->SetCurrentValue(-15);  // same value: announced, but no gain
    // Stops the test if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "custom:Coins(-15,-15)");
}

TEST_F(CurrencyTest, ResetAnnouncesZeroThenForgetsTheStoredValue) {
    coins->Gain(5);
    Record();
    coins->ResetCurrency();
    ASSERT_GE(events.size(), 2u);
    // Index 0 is the save event, so the update comes second. It reports 0, yet afterwards the key
    // is gone and the balance reads as initialValue again, 10 rather than 0.
    EXPECT_EQ(events[1], "update(15,0)");
    EXPECT_FALSE(prefs::has_key("Bank_Coins"));
    EXPECT_EQ(coins->CurrentValue(), 10);
}

TEST_F(CurrencyTest, BalanceSurvivesARestart) {
    coins->Spend(3);
    // The write must reach the file before the in-memory state is dropped, or the new run would
    // read an older balance.
    prefs::wait_until_written();
    eng::static_registry::reset_all();  // a new run: the store reads its file again
    // The path must be in place again before the first read, so the store opens the same folder.
    eng::set_persistent_data_path(dir.path());
    EXPECT_EQ(coins->CurrentValue(), 7);
}

TEST_F(CurrencyTest, InterleavedChangesNeverLoseAnUpdate) {
    // A listener that spends on every gain reads the stored value afresh.
    bool spent = false;
    coins->OnUpdateCurrency.add([&](int old, int now) {
        // The flag is set before Spend, because Spend raises this same event again while the outer
        // call is still running.
        if (now > old && !spent) {
            spent = true;
            coins->Spend(4);
        }
    });
    coins->Gain(5);
    // 10 + 5 - 4 = 11. If Gain wrote its own result again after notifying, the nested spend would
    // be lost and this would read 15.
    EXPECT_EQ(coins->CurrentValue(), 11);
}

// Plays no particles: remembers the completion callback so the test decides when the flight ends.
class HeldEffect : public Tarnwick::Bank::Effects::CurrencyEffectBase {
public:
    // Empty until an overload that stores its callback has run; calling it before then throws
    // std::bad_function_call if Callback is a std::function.
    Callback pending;
    eng::Transform* lastFrom = nullptr;
    eng::Transform* lastTo = nullptr;
    void GainCurrencyWithParticles(eng::Transform*, eng::Transform*, Currency*) override {}
    void GainCurrencyWithParticles(eng::Transform* from, eng::Transform* to, Currency*, Callback done) override {
        lastFrom = from;
        lastTo = to;
        pending = std::move(done);
    }
    void GainCurrencyWithParticles(eng::Transform*, eng::Transform*, Currency*, float, float) override {}
    void GainCurrencyWithParticles(eng::Transform*, eng::Transform*, Currency*, float, float, Callback) override {}
    void SpentCurrencyWithParticles(eng::Transform*, eng::Transform*, Currency*) override {}
    bool SpentCurrencyWithParticles(eng::Transform* from, eng::Transform* to, Currency*, Callback done) override {
        lastFrom = from;
        lastTo = to;
        pending = std::move(done);
        return true;
    }
    void SpentCurrencyWithParticles(eng::Transform*, eng::Transform*, Currency*, float, float) override {}
    // The callback is dropped here, so a balance change waiting for it would not come; the tests
    // use the shorter overloads.
    bool SpentCurrencyWithParticles(eng::Transform*, eng::Transform*, Currency*, float, float, Callback) override {
        return true;
    }
};

TEST_F(CurrencyTest, EffectsChangeTheBalanceOnlyWhenTheyFinish) {
    auto& effect = db.create<HeldEffect>("fx", "Fx");
    coins->currencyEffect = &effect;
    auto& counter = h.world().create_object("CoinCounter");
    auto& pad = h.world().create_object("Pad");
    // This object is the counter's end of the flight: gains fly towards it and payments start from
    // it.
    coins->UITransform = &counter;

    coins->GainWithEffects(4, &pad.transform());
    EXPECT_EQ(coins->CurrentValue(), 10);
    EXPECT_EQ(effect.lastFrom, &pad.transform());
    EXPECT_EQ(effect.lastTo, &counter.transform());
    // Running the held callback plays the part of the coins landing, and it is this that takes the
    // balance from 10 to 14.
    effect.pending();
    EXPECT_EQ(coins->CurrentValue(), 14);

    coins->SpentWithEffects(6, &pad.transform());
    // The direction is reversed for a payment, and the 6 coins are still in the balance until the
    // callback runs: 14, then 8.
    EXPECT_EQ(effect.lastFrom, &counter.transform());
    EXPECT_EQ(coins->CurrentValue(), 14);
    effect.pending();
    EXPECT_EQ(coins->CurrentValue(), 8);
}

TEST_F(CurrencyTest, MissingEffectIsReportedAndTheBalanceStillChanges) {
    // With no effect there is no callback to wait for, so the gain is applied at once, and the
    // missing source transform does no harm.
    coins->GainWithEffects(4, nullptr);
    EXPECT_TRUE(h.log().contains("[Currency] Coins has no currency effect.", eng::log::Level::error));
    EXPECT_EQ(coins->CurrentValue(), 14);
}

}  // namespace
