/*
 * Checks a pad that sells the levels of an upgrade one after another. StartFarm loads the upgrade
 * and its price table next to the pad, and PayVisit makes one complete visit. Each completed
 * payment raises the level and gives the pad its next price, until no level is left and the pad
 * hides. Restarts on the same save show that the level and a partly paid price are both kept.
 */
#include "economy/buyable_upgrade.h"

#include <gtest/gtest.h>

#include <vector>

#include "economy/buy_fixture.h"
#include "upgrades/upgrade.h"

namespace {

using buy_test::BurstVisual;
using buy_test::Pad;
using Tarnwick::ForgewellFramework::BuyableUpgrade;

// Three levels (0, 1, 2): the pad sells level 1 for 10 and level 2 for 25.
std::vector<std::pair<std::string, std::string>> SpeedUpgrade() {
    // The price table is indexed by the level being bought: at level 0 the pad asks entry 1, which
    // is 10. A maximum of 3 counts level 0, so level 2 is the last.
    return {{"speed.json", R"({"id": "speed", "type": "Tarnwick.Upgrades.Upgrade", "name": "Speed",
               "fields": {"hasMaxLevel": true, "maxLevel": 3, "attributes": [{"$asset": "price"}], "costAttribute": 0,
                          "currency": {"$asset": "coins"}}})"},
            {"price.json", R"({"id": "price", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Cost",
               "fields": {"upgrade": {"$asset": "speed"}, "hasStaticValues": true, "staticAttributeValues": [0, 10, 25]}})"}};
}

struct BuyableUpgradeTest : buy_test::BuyTest {
    void StartFarm(int coins) {
        // The pad gets no defaultCost, so its price has to come from the upgrade.
        Start(coins, BurstVisual(1, 0), Pad("Pad", 0, "Tarnwick.ForgewellFramework.BuyableUpgrade",
                                             R"(, "upgrade": {"upgrade": {"$asset": "speed"}})"),
              SpeedUpgrade());
    }
    Tarnwick::Upgrades::Upgrade& Speed() { return *run->db.get<Tarnwick::Upgrades::Upgrade>("speed"); }
    void PayVisit(BuyableUpgrade* pad) {
        Enter(pad);
        run->h.run_seconds(0.5);
        // Leaving matters, because the next payment starts only with a new entry.
        Exit(pad);
    }
};

TEST_F(BuyableUpgradeTest, OnePadSellsEveryLevelAtItsPriceAndHidesAtTheLast) {
    StartFarm(100);
    auto* pad = PadOf<BuyableUpgrade>("Pad");
    EXPECT_EQ(pad->CurrentCost(), 10);  // a new pad asks the next level's price
    EXPECT_EQ(Label(pad), "10");

    PayVisit(pad);
    EXPECT_EQ(Speed().Level(), 1);
    EXPECT_EQ(Coins(), 90);
    EXPECT_EQ(pad->CurrentCost(), 25);
    EXPECT_EQ(Label(pad), "25");
    EXPECT_TRUE(pad->scene_object().active_self());

    // The second visit pays 25 from the 90 coins left, which gives 65 and the top level.
    PayVisit(pad);
    EXPECT_EQ(Speed().Level(), 2);
    EXPECT_EQ(Coins(), 65);
    EXPECT_FALSE(pad->scene_object().active_self());  // nothing left to sell

    // After a restart the top level keeps the pad hidden; a partly paid level keeps its rest.
    Quit();
    StartFarm(0);
    // The pad is expected to be inactive now, so it is collected from the world's whole object
    // list instead of being looked up by name.
    std::vector<BuyableUpgrade*> pads;
    for (eng::SceneObject* o : run->h.world().objects())
        if (o) o->get_components(pads);
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_FALSE(pads[0]->scene_object().active_self());
}

TEST_F(BuyableUpgradeTest, APartlyPaidLevelKeepsWhatIsLeftAcrossARestart) {
    StartFarm(6);
    auto* pad = PadOf<BuyableUpgrade>("Pad");
    PayVisit(pad);
    // Six coins against a price of 10 leave 4 owed and no level gained; after the restart the pad
    // must ask 4, not 10 again.
    EXPECT_EQ(pad->CurrentCost(), 4);
    EXPECT_EQ(Speed().Level(), 0);
    Quit();
    StartFarm(0);
    EXPECT_EQ(PadOf<BuyableUpgrade>("Pad")->CurrentCost(), 4);
}

}  // namespace
