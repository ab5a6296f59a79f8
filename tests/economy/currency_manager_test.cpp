/*
 * Checks the manager that keeps named integer balances in the preferences and announces changes
 * through two static events, one for the default currency and one for named ones. The fixture
 * subscribes to both first and writes them as text into one list, so a test can compare kind,
 * order and values together. Each test then calls Load to build a scene with a manager before
 * using the static functions.
 */
#include "economy/currency_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "support/temp_folder.h"
#include "engine/testing/harness.h"

namespace {

using Tarnwick::ForgewellFramework::CurrencyManager;
namespace prefs = eng::prefs;

struct ManagerTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    std::vector<std::string> events;

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        // An empty name leads to this event and a given name to the other, so the "default" prefix
        // tells the two apart.
        CurrencyManager::OnCurrencyUpdate.add([this](int a, int b) {
            events.push_back("default(" + std::to_string(a) + "," + std::to_string(b) + ")");
        });
        CurrencyManager::OnCustomCurrencyUpdate.add([this](std::string n, int a, int b) {
            events.push_back(n + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
        });
    }
    void TearDown() override { prefs::wait_until_written(); }
    // Takes the component's fields as JSON text and places it in the scene unchecked, so it must
    // be a complete object, "{}" at the least.
    void Load(const char* fields) {
        db.load_texts({{"scene.json", std::string(R"({"scene": "S", "objects": [{"name": "Bank", "components": [
            {"type": "Tarnwick.ForgewellFramework.CurrencyManager", "fields": )") + fields + "}]}]}"}});
        db.build_scene("S");
    }
};

TEST_F(ManagerTest, DefaultCurrencyOnAFreshInstall) {
    Load("{}");
    CurrencyManager::AddCurrency(5, "");
    EXPECT_EQ(prefs::get_int("Currency-Default", -1), 5);
    EXPECT_EQ(CurrencyManager::Currency(), 5);
    CurrencyManager::SetCurrency(7, "Default");  // an explicit name gets the named event
    EXPECT_EQ(events, (std::vector<std::string>{"default(0,5)", "Default(5,7)"}));
}

TEST_F(ManagerTest, StartingBalancesYieldToStoredOnesAndLevelStartsAnnounceThem) {
    // Written before the scene is built, so the manager finds 12 stored and ignores the starting
    // value of 3. Default has nothing stored and takes its 4.
    prefs::set_int("Currency-Gems", 12);
    Load(R"({"startingCurrencies": [{"name": "Gems", "value": 3}, {"name": "Default", "value": 4}]})");
    EXPECT_EQ(CurrencyManager::GetCurrencyValue("Gems"), 12);
    EXPECT_EQ(CurrencyManager::GetCurrencyValue(""), 4);
    // Announces the loaded balances with 0 as the old value, in the order in which they are
    // listed.
    h.world().find_first<CurrencyManager>()->GameStarted();
    EXPECT_EQ(events, (std::vector<std::string>{"Gems(0,12)", "default(0,4)"}));
}

TEST_F(ManagerTest, UnknownNamesAreReportedAndSilentChangesAnnounceNothing) {
    Load("{}");
    EXPECT_EQ(CurrencyManager::GetCurrencyValue("Stars"), -1);
    EXPECT_TRUE(h.log().contains("[CurrencyManager] Currency Stars is not initialized yet.", eng::log::Level::error));
    CurrencyManager::AddCurrencySilently(3, "Stars");  // starts from −1
    EXPECT_EQ(CurrencyManager::GetCurrencyValue("Stars"), 2);
    EXPECT_TRUE(events.empty());
}

TEST_F(ManagerTest, DelayedChangesApplyAtOnceAndAnnounceLater) {
    Load("{}");
    // The balance changes at once; the second argument postpones just the event by 1 s.
    CurrencyManager::AddCurrencyDelayed(5, 1.0f, "");
    EXPECT_EQ(CurrencyManager::Currency(), 5);
    CurrencyManager::SetCurrencySilently(9, "");
    // 0.9 s is short of the delay, and the next 0.2 s carries the clock past it.
    h.run_seconds(0.9);
    EXPECT_TRUE(events.empty());
    h.run_seconds(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"default(5,9)"}));  // the values when it fires
}

}  // namespace
