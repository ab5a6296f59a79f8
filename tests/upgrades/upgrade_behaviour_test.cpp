// The upgrade kept by a scene object: its per-object key, and where it differs from the asset.
#include "upgrades/upgrade_behaviour.h"

#include <gtest/gtest.h>

#include <vector>

#include "economy/currency.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "support/temp_folder.h"
#include "upgrades/attribute_types.h"

namespace {

using Tarnwick::Upgrades::IntAttribute;
using Tarnwick::Upgrades::UpgradeBehaviour;

// Gives a test one UpgradeBehaviour on its own scene object, with a maximum of 3 and no level
// stored yet. The object and the upgrade get different names, so a test can tell which of them is
// used.
struct UpgradeBehaviourTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    UpgradeBehaviour* gate = nullptr;

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        db.load_texts({
            {"scene.json", R"({"id": "scene", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Scene",
               "fields": {"hasStaticValues": true, "staticAttributeValues": [3]}})"},
            {"coins.json", R"({"id": "coins", "type": "Tarnwick.Bank.Currency", "name": "Coins"})"},
            {"cost.json", R"({"id": "cost", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Cost",
               "fields": {"hasStaticValues": true, "staticAttributeValues": [10, 50]}})"},
        });
        gate = &h.world().create_object("GateObject").add_component<UpgradeBehaviour>();
        // The scene part of the key comes from an int attribute, whose single entry 3 ends up as
        // "SCENE ID=3".
        gate->id = db.get<IntAttribute>("scene");
        gate->specificId = 7;
        gate->upgradeName = "Gate";
        gate->maxLevel = 3;
    }
    void TearDown() override { eng::prefs::wait_until_written(); }
};

TEST_F(UpgradeBehaviourTest, StoresItsLevelUnderItsObjectsKeyAndIsNamedAfterItsObject) {
    EXPECT_EQ(gate->PrefKey(), "Tarnwick.Upgrader. NAME=Gate SCENE ID=3 SPECIFIC=7");
    EXPECT_EQ(gate->UpgradeName(), "GateObject");
    std::vector<std::pair<int, int>> updates;
    // Records the old and the new level of a write in order.
    gate->OnUpdateLevel.add([&](int o, int n) { updates.emplace_back(o, n); });
    gate->IncreaseLevel(2);
    EXPECT_EQ(eng::prefs::get_int(gate->PrefKey(), -1), 2);
    // The listener also receives the corrected level: the recorded pair is 2 to 0, not 2 to -4.
    gate->SetLevel(-4);
    EXPECT_EQ(gate->Level(), 0) << "never stored below 0";
    EXPECT_EQ(updates, (std::vector<std::pair<int, int>>{{0, 2}, {2, 0}}));
}

TEST_F(UpgradeBehaviourTest, ReachingItsMaximumAnnouncesTheExcessAndClampsWhenAsked) {
    std::vector<int> reached;
    gate->OnReachMaxLevel.add([&](int over) { reached.push_back(over); });
    // The level goes from 0 to 4 against a maximum of 3, so the listener is told of an excess of
    // 1.
    gate->IncreaseLevel(4);
    EXPECT_EQ(reached, std::vector<int>{1});
    EXPECT_EQ(gate->Level(), 4) << "kept without clampLevelToMax";
    gate->clampLevelToMax = true;
    // One more step would make 5; with the flag set, the level ends at 2, below the maximum of 3.
    gate->IncreaseLevel(1);
    EXPECT_EQ(gate->Level(), 2);
    // The second argument replaces the maximum along with the level.
    gate->SetLevel(0, 9);
    EXPECT_EQ(gate->maxLevel, 9);
    gate->maxLevelIsAttribute = true;
    gate->SetMax(5);
    EXPECT_EQ(gate->maxLevel, 5) << "the field is set whatever maxLevelIsAttribute says";
}

// At level 0 the price is the first entry, 10, not the 50 of the following level. This differs
// from the upgrade asset, which compares with the price at its next level. Holding exactly the
// price is enough, and one coin less is not.
TEST_F(UpgradeBehaviourTest, ThePriceCheckReadsTheCostAtItsOwnCurrentLevel) {
    auto* coins = db.get<Tarnwick::Bank::Currency>("coins");
    // The test adds the price table and the currency itself, because the fixture's upgrade has
    // neither.
    gate->attributes = {db.get<IntAttribute>("cost")};
    gate->currency = coins;
    coins->SetCurrentValue(10);
    EXPECT_TRUE(gate->HasCurrencyToBuyNextLevel()) << "10 is the price at the cost's level 0";
    coins->SetCurrentValue(9);
    EXPECT_FALSE(gate->HasCurrencyToBuyNextLevel());
}

}  // namespace
