/*
 * Checks the upgrade asset: its stored level, its maximum, its price and the lookup of its
 * attributes. The fixture loads one upgrade with a price table, two attributes of the same name
 * and a currency holding 30 coins. Most tests bring the upgrade to a level, attach recording
 * listeners through Record, make one call and compare the list of events. Since that list keeps
 * the order of arrival, it also fixes the sequence of instance, editor and global notifications.
 */
#include "upgrades/upgrade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "support/temp_folder.h"
#include "engine/testing/harness.h"
#include "upgrades/attribute_types.h"

namespace {

using Tarnwick::Upgrades::Attribute;
using Tarnwick::Upgrades::FloatAttribute;
using Tarnwick::Upgrades::IntAttribute;
using Tarnwick::Upgrades::Upgrade;
namespace prefs = eng::prefs;

// The order of the attributes carries meaning: costAttribute 0 is an index into the list and
// selects the price, and the int "Value" stands before the float one so that lookups by name meet
// it first.
const char* kShearers = R"({"id": "shearers", "type": "Tarnwick.Upgrades.Upgrade", "name": "Shearers",
  "fields": {"initialLevel": 2, "hasMaxLevel": true, "maxLevel": 5, "costAttribute": 0,
             "currency": {"$asset": "coins"},
             "attributes": [{"$asset": "price"}, {"$asset": "value-int"}, {"$asset": "value"}]}})";
const char* kPrice = R"({"id": "price", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Price",
  "fields": {"upgrade": {"$asset": "shearers"}, "hasStaticValues": true, "staticAttributeValues": [10, 20, 30, 40]}})";
// Named "Value" but an int table: a lookup of a float "Value" skips it.
const char* kValueInt = R"({"id": "value-int", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Value",
  "fields": {"upgrade": {"$asset": "shearers"}, "hasStaticValues": true, "staticAttributeValues": [1]}})";
// Two entries only, so a read at level 2 or above is past the end and draws a random order.
const char* kValue = R"({"id": "value", "type": "Tarnwick.Upgrades.FloatAttribute", "name": "Value",
  "fields": {"upgrade": {"$asset": "shearers"}, "hasStaticValues": true, "staticAttributeValues": [1.5, 2.5],
             "randomizeAfterMaxLevel": true}})";
const char* kCoins = R"({"id": "coins", "type": "Tarnwick.Bank.Currency", "name": "Coins", "fields": {"initialValue": 30}})";

struct UpgradeTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    Upgrade* up = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        db.load_texts({{"shearers.json", kShearers}, {"price.json", kPrice}, {"value-int.json", kValueInt},
                       {"value.json", kValue}, {"coins.json", kCoins}});
        up = db.get<Upgrade>("shearers");
        // A fatal failure during set-up keeps the test body from running with a null upgrade.
        ASSERT_NE(up, nullptr);
    }
    void TearDown() override { prefs::wait_until_written(); }

    // Attaches a listener to the update, maximum and reset events. Call it after the upgrade has
    // been brought to its starting level, or those writes appear in the list too.
    void Record() {
        auto pair = [this](const char* n) {
            return [this, n](int a, int b) { events.push_back(std::string(n) + "(" + std::to_string(a) + "," + std::to_string(b) + ")"); };
        };
        auto one = [this](const char* n) {
            return [this, n](int a) { events.push_back(std::string(n) + "(" + std::to_string(a) + ")"); };
        };
        up->OnUpdateLevel.add(pair("update"));
        up->OnUpdateLevelEditorEvent.add_listener([this](Upgrade* u) { events.push_back("editorUpdate:" + u->name()); });
        Upgrade::OnAnyUpdateLevel.add(pair("anyUpdate"));
        up->OnReachMaxLevel.add(one("reach"));
        Upgrade::OnAnyReachMaxLevel.add(one("anyReach"));
        up->OnReachMaxLevelEditorEvent.add_listener([this](Upgrade*) { events.push_back("editorReach"); });
        up->OnResetLevel.add([this] { events.push_back("reset"); });
        Upgrade::OnAnyResetLevel.add([this] { events.push_back("anyReset"); });
    }
};

// Before any write the level is the authored 2 rather than 0. Afterwards the stored number counts,
// and a negative level is stored as 0.
TEST_F(UpgradeTest, InitialLevelUntilWrittenThenStoredUnderTheLevelKey) {
    EXPECT_EQ(up->Level(), 2);
    EXPECT_EQ(up->NextLevel(), 3);
    up->SetLevel(5);
    EXPECT_EQ(prefs::get_int("Tarnwick.Upgrade.LevelShearers", -1), 5);
    up->SetLevel(-3);
    EXPECT_EQ(prefs::get_int("Tarnwick.Upgrade.LevelShearers", -1), 0);
}

TEST_F(UpgradeTest, EveryWriteNotifiesEvenWithoutAChange) {
    // Reads the level before the listeners are attached, so the list holds only what the write
    // itself causes.
    up->Level();
    Record();
    up->SetLevel(2);
    EXPECT_EQ(events, (std::vector<std::string>{"update(2,2)", "editorUpdate:Shearers", "anyUpdate(2,2)"}));
}

TEST_F(UpgradeTest, DecreaseStopsAtZero) {
    up->SetLevel(1);
    Record();
    up->DecreaseLevel(3);
    EXPECT_EQ(up->Level(), 0);
    ASSERT_FALSE(events.empty());
    // 1 - 3 would be -2; the listeners are given the level after the limit, 0.
    EXPECT_EQ(events.front(), "update(1,0)");
}

TEST_F(UpgradeTest, ReachingTheMaximumNotifiesAndMayRollOver) {
    up->SetLevel(3);
    EXPECT_FALSE(up->IsMaxedOut());
    up->SetLevel(4);
    // With a maximum of 5 the upgrade already counts as maxed out at level 4, the last one below
    // the maximum.
    EXPECT_TRUE(up->IsMaxedOut());
    up->decreaseMaxLevelWhenReachMax = true;
    Record();
    // The increase is announced in full first: 4 to 5, then an excess of 5 - 5 = 0. After that the
    // maximum is subtracted in a second write, 5 to 0, which sends its own update events but does
    // not announce the maximum again.
    up->IncreaseLevel();
    EXPECT_EQ(events, (std::vector<std::string>{"update(4,5)", "editorUpdate:Shearers", "anyUpdate(4,5)", "reach(0)",
                                                "anyReach(0)", "editorReach", "update(5,0)", "editorUpdate:Shearers",
                                                "anyUpdate(5,0)"}));
    EXPECT_EQ(up->Level(), 0);

    events.clear();
    // From 0 the level goes to 12, which is 7 over the maximum. Taking off 5 once leaves 7, still
    // above 5, and it stays there.
    up->IncreaseLevel(12);  // one subtraction only
    ASSERT_GE(events.size(), 4u);
    // The first three entries are the update events, so the fourth is the announcement of the
    // maximum.
    EXPECT_EQ(events[3], "reach(7)");
    EXPECT_EQ(up->Level(), 7);
}

// Without a maximum the comparison still uses maxLevel, here 0, so an increase to 3 reports an
// excess of 3. IsMaxedOut stays false, because it depends on hasMaxLevel.
TEST_F(UpgradeTest, WithoutAMaximumEveryIncreaseReachesIt) {
    up->hasMaxLevel = false;
    up->maxLevel = 0;
    up->SetLevel(0);
    Record();
    up->IncreaseLevel(3);
    EXPECT_FALSE(up->IsMaxedOut());
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[3], "reach(3)");
}

TEST_F(UpgradeTest, AMaximumFromAnAttributeIgnoresWrites) {
    up->maxLevelIsAttribute = true;
    up->maxLevelAttribute = db.get<IntAttribute>("price");  // its value at level 2: 30
    up->SetMax(9);
    // The level 1 is written while the 9 is dropped, and the field keeps its authored 5. The
    // maximum in force moves with the level, since it is read from the price table.
    up->SetLevel(1, 9);
    EXPECT_EQ(up->maxLevel, 5);
    EXPECT_EQ(up->MaxLevel(), 20);  // price at level 1
}

// A reset goes to level 0, not to the initial level 2. The order is update events first, then the
// attributes drop their stored state, then the reset events; the two listeners below check the
// stored random order on either side of that middle step.
TEST_F(UpgradeTest, ResetNotifiesThenResetsAttributesThenReports) {
    auto* value = db.get<FloatAttribute>("value");
    up->SetLevel(3);
    value->GetValue(3);  // past the end: draws and stores a random order
    // The key under which the attribute keeps its order: instance id, a space and the name.
    const std::string orderKey = std::to_string(value->instance_id()) + " Value";
    ASSERT_TRUE(prefs::has_key(orderKey));
    Record();
    bool keptUntilUpdatesDone = false;
    Upgrade::OnAnyUpdateLevel.add([&](int, int) { keptUntilUpdatesDone = prefs::has_key(orderKey); });
    // By the time this listener runs, the attributes have already been reset.
    up->OnResetLevel.add([&] { EXPECT_FALSE(prefs::has_key(orderKey)); });
    up->ResetLevel();
    EXPECT_TRUE(keptUntilUpdatesDone);
    EXPECT_EQ(events, (std::vector<std::string>{"update(3,0)", "editorUpdate:Shearers", "anyUpdate(3,0)", "reset",
                                                "anyReset"}));
}

// The price is the table entry for the next level, so at level 1 the 30 coins meet a price of 30,
// and an equal amount is enough.
TEST_F(UpgradeTest, PriceAttributeAndAffordability) {
    EXPECT_EQ(up->CostAttribute(), db.get<IntAttribute>("price"));
    EXPECT_FALSE(up->HasCurrencyToBuyNextLevel());  // level 2 compares 30 coins with the price of level 3: 40
    up->SetLevel(1);
    EXPECT_TRUE(up->HasCurrencyToBuyNextLevel());  // the price of level 2: 30
    // An index equal to the size is just past the list. There is then no price, and an upgrade
    // without a price cannot be bought.
    up->costAttribute = static_cast<int>(up->attributes.size());
    EXPECT_EQ(up->CostAttribute(), nullptr);
    EXPECT_FALSE(up->HasCurrencyToBuyNextLevel());
    up->costAttribute = 2;  // a float table is no price
    EXPECT_EQ(up->CostAttribute(), nullptr);
}

TEST_F(UpgradeTest, AttributeLookupsByTypeAndExactName) {
    // ValueAttribute goes by name alone and returns the first match, the int table. Asking for a
    // float attribute skips that one and finds the next.
    EXPECT_EQ(up->ValueAttribute(), db.get<Attribute>("value-int"));
    EXPECT_EQ(up->GetAttribute<FloatAttribute>("Value"), db.get<FloatAttribute>("value"));
    // Names are compared with their case, so "value" does not find "Value".
    EXPECT_EQ(up->GetAttribute<FloatAttribute>("value"), nullptr);
    // Without a name, the first attribute of the type is returned, which is the price.
    EXPECT_EQ(up->GetAttribute<IntAttribute>(), db.get<IntAttribute>("price"));
    // The pointer's type tells the lookup what to search for, and no string attribute is in the
    // list.
    Tarnwick::Upgrades::StringAttribute* none = nullptr;
    EXPECT_FALSE(up->TryGetAttribute(none));
}

}  // namespace
