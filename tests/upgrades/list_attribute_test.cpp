/*
 * Checks how a list attribute turns a level into a value. Levels inside the static table read it
 * directly; past its end the attribute holds the last entry, loops, uses a formula or follows a
 * random order kept in preferences. The fixture ties one int list with 10, 20 and 30 to an
 * upgrade, and the tests switch its flags and read it by explicit level or through the upgrade's
 * level. The random tests also read and overwrite the stored order, so they depend on building the
 * same preference key as the attribute.
 */
#include "upgrades/list_attribute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/currency.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "support/temp_folder.h"
#include "engine/testing/harness.h"
#include "upgrades/attribute_formulas.h"
#include "upgrades/attribute_types.h"
#include "upgrades/random_indexes.h"

namespace {

using namespace Tarnwick::Upgrades;
using namespace Tarnwick::Upgrades::Attributes;
namespace prefs = eng::prefs;

struct AttributeTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    // Both references point at assets created through db, so they must be declared after it.
    Upgrade& up = db.create<Upgrade>("up", "Speed");
    IntAttribute& list = db.create<IntAttribute>("list", "Value");

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        // The link is made both ways: the list learns whose level it follows, and the upgrade
        // learns which attribute to tell about an increase.
        list.Initialize(&up);
        up.attributes.emplace_back(&list);
        list.hasStaticValues = true;
        list.staticAttributeValues = {10, 20, 30};
    }
    void TearDown() override { prefs::wait_until_written(); }
    // Rebuilds the preference key of the random order: the attribute's instance id, a space and
    // its name "Value".
    std::string OrderKey() const { return std::to_string(list.instance_id()) + " Value"; }
};

// With three entries, looping takes the level modulo 3, so level 7 reads index 1 and gives 20. The
// formula receives the full level, not the distance past the end: level 3 gives 16 + 2 × 4 = 24.
// Level 2 is still inside the table and gives 30 even with the formula switched on.
TEST_F(AttributeTest, PastTheEndHoldsLoopsOrHandsOverToTheFormula) {
    auto& formula = db.create<MultipleIntAttributeValue>("f", "F");
    struct Case {
        const char* label;
        bool loop, useFormula;
        int level, expected;
    } cases[] = {
        {"hold", false, false, 0, 10},   {"hold", false, false, 2, 30},  {"hold", false, false, 3, 30},
        {"hold", false, false, 100, 30}, {"loop", true, false, 3, 10},   {"loop", true, false, 5, 30},
        {"loop", true, false, 7, 20},    {"formula", false, true, 2, 30}, {"formula", false, true, 3, 24},
        {"formula", false, true, 4, 26},
    };
    for (const Case& c : cases) {
        list.loopAfterMaxLevel = c.loop;
        list.hasCalculatedValues = c.useFormula;
        // Assigned in the hold and loop cases too, which shows that the flag, not the presence of
        // a formula, decides.
        list.calculatedAttributeValue = &formula;
        EXPECT_EQ(list.GetValue(c.level), c.expected) << c.label << " at " << c.level;
    }
}

// The defaults work out as 16 + 2 × (level + 1) for the multiple and 16 + (level + 1)^1.25 for the
// power. The int versions drop the fraction: with a multiplier of 1.5, level 0 gives 17.5 and so
// 17.
TEST_F(AttributeTest, FormulasComputeInSinglePrecision) {
    auto& mulF = db.create<MultipleFloatAttributeValue>("mf", "MF");
    auto& mulI = db.create<MultipleIntAttributeValue>("mi", "MI");
    auto& powF = db.create<PowerFloatAttributeValue>("pf", "PF");
    auto& powI = db.create<PowerIntAttributeValue>("pi", "PI");
    EXPECT_EQ(mulF.GetValue(0), 18.0f);
    EXPECT_EQ(mulF.GetValue(4), 26.0f);
    EXPECT_EQ(powI.GetValue(0), 17);
    EXPECT_EQ(powI.GetValue(1), 18);  // 16 + trunc(2.378...)
    EXPECT_EQ(powF.GetValue(1), 16.0f + std::pow(2.0f, 1.25f));
    mulI.multiplierPerLevel = 1.5f;
    EXPECT_EQ(mulI.GetValue(0), 17);
    EXPECT_EQ(mulI.GetValue(1), 19);
    // 0.7f × 10 rounds to exactly 7 in single precision (in double it stays below 7).
    mulI.multiplierPerLevel = 0.7f;
    EXPECT_EQ(mulI.GetValue(9), 23);
    powI.powerPerLevel = 1.5f;
    // 2320^1.5 is just under 111746. The nearest single-precision number is 111746 itself, whereas
    // truncating a double would give 111745.
    EXPECT_EQ(powI.GetValue(2319), 16 + 111746);
}

TEST_F(AttributeTest, NothingConfiguredWarnsAndAnswersTheEmptyValue) {
    // hasStaticValues stays true, so an empty table alone is enough to count as nothing
    // configured.
    list.staticAttributeValues.clear();
    EXPECT_EQ(list.GetValue(0), 0);
    EXPECT_TRUE(h.log().contains("Upgrade Value no use attributes, but request GetValue()!", eng::log::Level::warning));
    EXPECT_EQ(list.GetPreviewData(), "");
    auto& packs = db.create<ResourcePackAttribute>("rp", "Capacity");
    EXPECT_FALSE(packs.GetValue(3).HasContent());
    list.OnIncreaseUpgrade();  // an empty list never clears anything
}

TEST_F(AttributeTest, RandomOrderIsRememberedAndRedrawnOnMultiplesOfTheLength) {
    list.staticAttributeValues = {10, 20, 30, 40};
    list.randomizeAfterMaxLevel = true;
    list.loopAfterMaxLevel = true;  // random wins
    std::vector<int> pass;
    // Levels 4 to 7 are the first full pass beyond the four entries. The first of these reads
    // draws the order and stores it, and the later ones reuse it.
    for (int level = 4; level < 8; ++level) pass.push_back(list.GetValue(level));
    const std::vector<int> order = Utils::RandomIndexes::Parse(prefs::get_string(OrderKey()));
    ASSERT_EQ(order.size(), 4u);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
    // Level 4 + i reads the table at order[i], so the stored text fully explains the values
    // returned.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pass[static_cast<std::size_t>(i)], list.staticAttributeValues[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
    EXPECT_EQ(list.GetValue(9), pass[1]);  // same order on the next pass

    up.SetLevel(3);
    // The level goes from 3 to 5. Only the level an increase lands on is tested against the
    // table's length, not the levels it passes.
    up.IncreaseLevel(2);  // jumps over 4: nothing is cleared
    EXPECT_TRUE(prefs::has_key(OrderKey()));
    up.SetLevel(7);
    // 8 is a multiple of 4, so the stored order is removed; the next read past the end draws a new
    // one.
    up.IncreaseLevel();  // lands on 8
    EXPECT_FALSE(prefs::has_key(OrderKey()));
    list.GetValue(5);
    EXPECT_TRUE(prefs::has_key(OrderKey()));
}

// The texts fail in different ways for a table of three: too short, a non-number that parses to a
// second 0, a repeated index, and an index out of range.
TEST_F(AttributeTest, AStoredOrderThatDoesNotFitIsReplaced) {
    list.randomizeAfterMaxLevel = true;
    for (const char* bad : {"0-1", "2-x-0", "0-0-1", "5-1-0"}) {
        // Makes sure an order is already in use before the text is overwritten, so the next read
        // has to check the stored text again.
        list.GetValue(3);
        prefs::set_string(OrderKey(), bad);
        const int value = list.GetValue(4);
        // The replacement order is random, so any of the three entries is a correct answer.
        EXPECT_TRUE(value == 10 || value == 20 || value == 30) << bad;
        std::vector<int> sorted = Utils::RandomIndexes::Parse(prefs::get_string(OrderKey()));
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2})) << bad;
    }
}

TEST_F(AttributeTest, ParseKeepsNonNumbersAsZero) {
    EXPECT_EQ(Utils::RandomIndexes::Parse("2-0-3-1"), (std::vector<int>{2, 0, 3, 1}));
    // The text splits into "2", an empty part and "x", and the last two both become 0. Such a
    // result keeps its length but repeats an index, which is how a reader can tell that it is no
    // valid order.
    EXPECT_EQ(Utils::RandomIndexes::Parse("2--x"), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(Utils::RandomIndexes::ToText({2, 0, 3, 1}), "2-0-3-1");
}

TEST_F(AttributeTest, ValueFollowsTheUpgradeAndPreviewShowsIt) {
    up.SetLevel(1);
    EXPECT_EQ(list.Value(), 20);
    EXPECT_EQ(list.NextValue(), 30);
    EXPECT_EQ(list.GetPreviewData(), "20");
    auto& v = db.create<Vector3Attribute>("v3", "MinMax");
    v.Initialize(&up);
    v.hasStaticValues = true;
    v.staticAttributeValues = {{1, 2.5f, 3}, {4, 5, 6}};
    // The preview shows the entry for the upgrade's current level 1, and whole numbers appear
    // without decimals.
    EXPECT_EQ(v.GetPreviewData(), "(4, 5, 6)");
}

// The former layout wraps a value in an object of its own. Restoring replaces the 10, 20, 30 of
// the fixture and does not append to them.
TEST_F(AttributeTest, RestoreOldValuesCopiesTheFormerLayout) {
    list.staticAttributeValue = {{7}, {8}};
    list.RestoreOldValues();
    EXPECT_EQ(list.staticAttributeValues, (std::vector<int>{7, 8}));
}

// The flags file carries both layouts. Level 5 holds the last entry of the current table, false;
// the single entry of the former one would have given true.
TEST_F(AttributeTest, TablesLoadFromDataFiles) {
    db.load_texts({{"flags.json", R"({"id": "flags", "type": "Tarnwick.Upgrades.BoolAttribute", "name": "Flags",
        "fields": {"hasStaticValues": true, "staticAttributeValues": [true, false],
                   "staticAttributeValue": [{"value": true}]}})"},
                   {"rate.json", R"({"id": "rate", "type": "Tarnwick.Upgrades.FloatAttribute", "name": "Rate",
        "fields": {"hasCalculatedValues": true, "calculatedAttributeValue": {"$asset": "pow"}}})"},
                   {"pow.json", R"({"id": "pow", "type": "Tarnwick.Upgrades.Attributes.PowerFloatAttributeValue",
        "name": "Pow", "fields": {"powerPerLevel": 2, "additionalValue": 1}})"}});
    auto* flags = db.get<BoolAttribute>("flags");
    ASSERT_NE(flags, nullptr);
    EXPECT_TRUE(flags->GetValue(0));
    EXPECT_FALSE(flags->GetValue(5));
    // Without static values the formula answers from level 0 on: at level 2 it gives 1 + 3^2 = 10.
    // The formula asset comes later in the list than the attribute that refers to it.
    EXPECT_EQ(db.get<FloatAttribute>("rate")->GetValue(2), 10.0f);
}

}  // namespace
