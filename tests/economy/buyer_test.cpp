/*
 * Tests how fast and how much a buyer pays, first on the buy methods alone and then on a buyer
 * that touches a box. The fixture builds a small scene from text with a player and a money box,
 * and the tests call the buyer's trigger handlers directly. From there the buyer works on harness
 * time: it pays at entry, waits out the cooldown and pays again, while the box decides how much it
 * accepts. Balance, box price and the buyer's caches show the result.
 */
#include "economy/buyer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "economy/basic_buy_method.h"
#include "economy/buy_method.h"
#include "economy/decrease_cooldown_buy_method.h"
#include "economy/decrease_cooldown_with_increase_value_buy_method.h"
#include "economy/increase_value_buy_method.h"
#include "economy/i_buyable.h"
#include "economy/i_collectable.h"
#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "support/temp_folder.h"
#include "engine/testing/harness.h"

namespace {

using namespace Tarnwick::Bank;

// A money box that takes coins until it holds `price`, and hands out `loot` once.
class MoneyBox : public eng::Component, public IBuyable, public ICollectable {
public:
    eng::Ref<::Tarnwick::Bank::Currency> coins;
    // The tests leave this unset, so the 0.5 second pace comes from the buyer's own method.
    eng::Ref<::Tarnwick::Bank::BuyMethod> own;
    int price = 0;
    int ideal = 1;
    int loot = 0;
    int Spent(int amount) override {
        // The box never takes more than it still wants, and reports what it took: offered 2 with a
        // price of 1, it returns 1; at price 0 it returns 0.
        const int taken = std::min(amount, price);
        price -= taken;
        return taken;
    }
    ::Tarnwick::Bank::Currency* Currency() override { return coins.get(); }
    int AmountSpentIdeallyEachInteraction() override { return ideal; }
    ::Tarnwick::Bank::BuyMethod* BuyMethod() override { return own.get(); }
    // Handing out the loot also sets it to 0, so a second call gives nothing.
    int Gain() override { return std::exchange(loot, 0); }
};

}  // namespace

// The scene text in SetUp creates the box under this name.
WK_COMPONENT(MoneyBox, "Test.EconomyMoneyBox") {}

namespace {

TEST(BuyMethods, ValuesAndCooldownsFollowEachMethod) {
    BasicBuyMethod basic;
    EXPECT_EQ(basic.GetValueSpentPerInteraction(5), 5);
    EXPECT_FLOAT_EQ(basic.GetCooldownTime(), 0.1f);

    DecreaseCooldownBuyMethod faster;
    faster.cooldownForBuy = 0.2f;
    faster.EnterInBuyable();
    std::vector<float> cooldowns;
    // Each call shortens the cooldown by a factor of 1.1, so asking for it changes it. From 0.2
    // the seventh call gives about 0.103 and the eighth about 0.093, which is within the limit of
    // 0.1, and the ninth stays there.
    for (int i = 0; i < 9; ++i) cooldowns.push_back(faster.GetCooldownTime());
    EXPECT_FLOAT_EQ(cooldowns[0], 0.2f / 1.1f);
    EXPECT_LE(cooldowns.back(), 0.1f);
    EXPECT_GT(cooldowns.back(), 0.1f / 1.1f);  // stops shrinking once within the limit
    EXPECT_EQ(faster.GetValueSpentPerInteraction(4), 4);

    IncreaseValueBuyMethod more;
    more.EnterInBuyable();
    std::vector<int> values;
    // Asking for the value raises it for the next call; EnterInBuyable starts the growth over, so
    // the first value after it is 11 again.
    for (int i = 0; i < 3; ++i) values.push_back(more.GetValueSpentPerInteraction(10));
    EXPECT_EQ(values, (std::vector<int>{11, 12, 13}));  // truncated
    more.EnterInBuyable();
    EXPECT_EQ(more.GetValueSpentPerInteraction(10), 11);

    DecreaseCooldownWithIncreaseValueBuyMethod both;
    both.cooldownForBuy = 0.02f;
    both.EnterInBuyable();
    // The order of calls matters from here on. The amount stays at 10 until the cooldown has been
    // brought below its limit by the two GetCooldownTime calls, and only then grows to 11 and 12.
    EXPECT_EQ(both.GetValueSpentPerInteraction(10), 10);  // still shortening the cooldown
    EXPECT_FLOAT_EQ(both.GetCooldownTime(), 0.02f / 1.1f);
    EXPECT_LT(both.GetCooldownTime(), both.actualTimerMinLimit);
    EXPECT_EQ(both.GetValueSpentPerInteraction(10), 11);
    EXPECT_EQ(both.GetValueSpentPerInteraction(10), 12);
}

struct BuyerTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    // The database is built on the harness's world, so it must stay declared after the harness;
    // members are constructed in this order and destroyed in reverse.
    eng::AssetDatabase db{h.world()};
    Buyer* buyer = nullptr;
    MoneyBox* box = nullptr;
    Currency* coins = nullptr;

    void SetUp() override {
        // The data path must point to the temporary folder before the currency is loaded, so that
        // the test works on its own data.
        eng::set_persistent_data_path(dir.path());
        db.load_texts({
            {"coins.json", R"({"id": "coins", "type": "Tarnwick.Bank.Currency", "name": "Coins", "fields": {"initialValue": 10}})"},
            {"basic.json", R"({"id": "basic", "type": "Tarnwick.Bank.BasicBuyMethod", "name": "Basic", "fields": {"cooldownForBuy": 0.5}})"},
            {"s.json", R"({"scene": "S", "objects": [
              {"name": "Player", "components": [{"type": "Tarnwick.Bank.Buyer", "fields": {
                 "currencies": [{"$asset": "coins"}], "useParticles": false, "method": {"$asset": "basic"}}}]},
              {"name": "Box", "components": [{"type": "SphereCollider", "fields": {"is_trigger": true}},
                                             {"type": "Test.EconomyMoneyBox"}]}]})"}});
        db.build_scene("S");
        buyer = h.world().find_first<Buyer>();
        box = h.world().find_first<MoneyBox>();
        coins = db.get<Currency>("coins");
        // The scene text gives the box no currency, so it is connected here, before a test makes
        // the buyer touch it.
        box->coins = coins;
        h.step();
    }
    // Runs before the members are destroyed, so pending writes finish while the temporary folder
    // still exists.
    void TearDown() override { eng::prefs::wait_until_written(); }
    eng::Collider& BoxCollider() { return *box->get_component<eng::Collider>(); }
};

TEST_F(BuyerTest, PaysOnceAtEntryThenOncePerCooldownAndForgetsTheBoxOnExit) {
    box->price = 5;
    box->ideal = 2;
    std::vector<int> buys;
    buyer->OnBuy.add([&](int n) { buys.push_back(n); });
    // Entry pays the ideal 2 at once, 10 to 8, and leaves the box wanting 3. The next purchase
    // after the cooldown takes 2 more, and the third is offered 2 but takes the last 1.
    buyer->on_trigger_enter(BoxCollider());
    EXPECT_EQ(coins->CurrentValue(), 8);
    h.run_seconds(0.4);
    EXPECT_EQ(coins->CurrentValue(), 8);  // cooling down
    h.run_seconds(0.2);
    EXPECT_EQ(coins->CurrentValue(), 6);
    h.run_seconds(2);
    EXPECT_EQ(coins->CurrentValue(), 5);  // the box took only what it still wanted
    EXPECT_EQ(box->price, 0);
    // The event carries the running number of the purchase, not the coins spent, which were 2, 2
    // and 1.
    EXPECT_EQ(buys, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(buyer->rebuyCount, 0);  // a purchase of nothing resets the count

    // The box wants coins again, so an unchanged price after 1 second, twice the cooldown, shows
    // that the buyer has let go of it.
    box->price = 3;
    buyer->on_trigger_exit(BoxCollider());
    EXPECT_TRUE(buyer->buyableObjectsCache.empty());
    h.run_seconds(1);
    EXPECT_EQ(box->price, 3);
}

TEST_F(BuyerTest, CollectsWhenNotCoolingDownAndDropsDestroyedBoxes) {
    box->loot = 4;
    buyer->on_trigger_enter(BoxCollider());
    EXPECT_EQ(coins->CurrentValue(), 14);
    // The price is raised only after entry, so a buyer still holding the destroyed box would have
    // something to pay for. The test sends no exit; the caches must empty without one.
    box->price = 100;
    h.world().destroy(box->scene_object());
    h.run_seconds(1);
    EXPECT_TRUE(buyer->buyableObjectsCache.empty());
    EXPECT_TRUE(buyer->buyablesOfObjectCache.empty());
    EXPECT_EQ(coins->CurrentValue(), 14);
}

}  // namespace
