/*
 * Checks a pad on which the herder pays coins for the next level of the building above it. Each
 * case writes a scene with chosen prices and a payment rate, opens it with a purse of coins, and
 * then enters or leaves the pad by calling its trigger directly. Payment runs while time is
 * stepped; when a price is fully paid, a listener in the fixture raises the building's level, and
 * the pad goes on to the next price or switches itself off. Closing and opening the game again
 * shows what is remembered.
 */
#include "economy/building_upgrade_buyer.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/buy_fixture.h"
#include "engine/data/fields.h"
#include "persistence/persistable.h"
#include "resources/i_visual_upgradeable.h"
#include "upgrades/instance_upgrade.h"

namespace {

using Tarnwick::ForgewellFramework::BuildingUpgradeBuyer;
using Tarnwick::Upgrades::InstanceUpgrade;
using Tarnwick::Utils::PersistencyType;

// A building whose look follows its own level, as the farm's buildings do.
class Building : public eng::Component,
                 public Tarnwick::Utils::IPersistable,
                 public Tarnwick::ForgewellFramework::IVisualUpgradeable {
public:
    // The level is kept per owner, so each read or write passes the building itself along with
    // this upgrade.
    InstanceUpgrade visual;
    PersistencyType GetPersistencyType() override { return PersistencyType::FullPersistent; }
    eng::SceneObject* GetSceneObject() override { return &scene_object(); }
    InstanceUpgrade* GetVisualUpgrade() override { return &visual; }
    // Moves up one level without checking for the last one; the pad's own end is what stops
    // further calls.
    void Advance() { visual.SetCurrentLevel(this, visual.GetCurrentLevel(this) + 1); }
};

}  // namespace

// The registered name must match the component type written in the scene text, and the field name
// must match its visual entry, or the building would be loaded without its upgrade.
WK_COMPONENT(Building, "Test.EconomyBuilding") { f.field("visual", &Building::visual); }

namespace {

// A barn with three looks (two levels to buy) priced by `costs`, paid at the rate `curve`.
std::string Barn(const std::string& costs, const std::string& curve, std::vector<std::pair<std::string, std::string>>& extra) {
    // Replaces whatever the caller's list held. The costs and the curve are pasted in as JSON
    // arrays, with one price for each level, counted from 0.
    extra = {
        {"barn.json", R"({"id": "barn", "type": "Tarnwick.Upgrades.Upgrade", "name": "Barn",
            "fields": {"maxLevel": 3, "attributes": [{"$asset": "barn-cost"}], "costAttribute": 0}})"},
        {"barn-cost.json", R"({"id": "barn-cost", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Cost",
            "fields": {"upgrade": {"$asset": "barn"}, "hasStaticValues": true, "staticAttributeValues": )" + costs + "}}"},
        {"config.json", R"({"id": "config", "type": "Tarnwick.ForgewellFramework.GeneralConfig", "name": "Config",
            "fields": {"transactionAcceleration": {"keys": )" + curve + "}}}"},
    };
    // The pad is a child of the building because the buyer looks for the upgradeable component
    // among its parents. The pad's references all point to components on the pad itself.
    return R"({"name": "Manager", "components": [{"type": "Tarnwick.ForgewellFramework.GameManager",
        "fields": {"generalConfig": {"$asset": "config"}}}]},
      {"id": "building", "name": "Building", "components": [{"type": "Test.EconomyBuilding",
         "fields": {"visual": {"upgrade": {"$asset": "barn"}}}}],
       "children": [{"id": "pad", "name": "Pad", "components": [
         {"type": "SphereCollider", "fields": {"is_trigger": true, "radius": 1}},
         {"type": "Tarnwick.ForgewellFramework.TriggerEventSender"},
         {"type": "Engine.UI.TextLabel"},
         {"type": "Tarnwick.ForgewellFramework.BuildingUpgradeBuyer", "fields": {"currency": {"$asset": "coins"},
            "trigger": {"$ref": "pad", "component": "Tarnwick.ForgewellFramework.TriggerEventSender"},
            "priceUI": {"$ref": "pad", "component": "Engine.UI.TextLabel"}}}]}]})";
}

struct BuildingUpgradeBuyerTest : buy_test::BuyTest {
    BuildingUpgradeBuyer* pad = nullptr;
    Building* building = nullptr;
    void Open(int coins, const std::string& costs, const std::string& curve) {
        std::vector<std::pair<std::string, std::string>> extra;
        // This has to come before Start, as it also fills the extra assets that Start loads.
        const std::string objects = Barn(costs, curve, extra);
        Start(coins, buy_test::BurstVisual(1, 0), objects, extra);
        building = run->h.world().find_by_name("Building")->get_component<Building>();
        // The pad is reached through its parent, not by name, because a pad whose building is
        // complete is already inactive and a search by name would not find it.
        pad = building->transform().child(0).scene_object().get_component<BuildingUpgradeBuyer>();
        // The pad only announces that a price was paid. Without this listener the building would
        // stay at its level.
        pad->OnCostPayed.add_listener([this] { building->Advance(); });
    }
    // Calling the trigger directly makes the moment of entry exact and leaves walking and physics
    // out of the test.
    void Enter() { pad->trigger->on_trigger_enter(Herder()); }
    void Exit() { pad->trigger->on_trigger_exit(Herder()); }
};

TEST_F(BuildingUpgradeBuyerTest, PaysAtTheRateOfTheAccelerationCurveAndKeepsWhatWasPaid) {
    // The curve gives coins per second against time on the pad: 2 up to 4 s, then rising to 10 at
    // 4.5 s.
    Open(1000, "[100, 100]", R"([{"time": 0, "value": 2}, {"time": 4, "value": 2}, {"time": 4.5, "value": 10}])");
    EXPECT_EQ(pad->currentCost->Value(), 100);
    Enter();
    EXPECT_EQ(Coins(), 999);  // the first coin at once
    run->h.run_seconds(1.9);
    // One coin goes at entry and further ones after 0.5, 1.0 and 1.5 s, which makes 4 within 1.9
    // s.
    EXPECT_EQ(Coins(), 996);  // 2 per second
    // This brings the stay to 5.9 s, past the last key of the curve, so the next second is
    // measured at the full rate.
    run->h.run_seconds(4.0);
    const int before = Coins();
    run->h.run_seconds(1.0);
    // 10 per second later on (each wait ends on a frame boundary of 1/30 s, so a little fewer).
    EXPECT_GE(before - Coins(), 7);
    EXPECT_LE(before - Coins(), 10);
    Exit();
    const int paid = 1000 - Coins();
    // A second away from the pad must cost nothing, and the part already paid is still taken off
    // the price.
    run->h.run_seconds(1);
    EXPECT_EQ(1000 - Coins(), paid);
    EXPECT_EQ(pad->currentCost->Value(), 100 - paid);
    EXPECT_EQ(pad->priceUI->text, std::to_string(100 - paid));
}

TEST_F(BuildingUpgradeBuyerTest, EachPaidLevelAdvancesTheBuildingAndThePadLeavesAfterTheLast) {
    Open(100, "[4, 6, 8]", R"([{"time": 0, "value": 30}])");
    Enter();
    run->h.run_seconds(1);
    // At 30 coins per second one second would cover both 4 and 6, yet only the first price is
    // taken. Payment stops after a level, and the herder must step off and on again to buy the
    // next.
    EXPECT_EQ(building->visual.GetCurrentLevel(building), 1);
    EXPECT_EQ(pad->currentCost->Value(), 6);  // the next level's price
    EXPECT_EQ(Coins(), 96);
    Exit();
    Enter();
    run->h.run_seconds(1);
    EXPECT_EQ(building->visual.GetCurrentLevel(building), 2);
    EXPECT_EQ(Coins(), 90);
    // Two levels have been bought for 4 + 6 = 10 coins. The third price, 8, is never charged, as
    // three looks allow only two steps up.
    EXPECT_FALSE(pad->scene_object().active_self());
    // The first run has to end before the second opens, so that the new one starts from the level
    // that was kept.
    Quit();

    Open(90, "[4, 6, 8]", R"([{"time": 0, "value": 30}])");
    EXPECT_FALSE(pad->scene_object().active_self());  // already at its last level
}

TEST_F(BuildingUpgradeBuyerTest, APadOutsideABuildingIsReported) {
    Start(0, buy_test::BurstVisual(1, 0), R"({"id": "pad", "name": "Lone", "components": [
         {"type": "Tarnwick.ForgewellFramework.TriggerEventSender"},
         {"type": "Tarnwick.ForgewellFramework.BuildingUpgradeBuyer", "fields": {"currency": {"$asset": "coins"},
            "trigger": {"$ref": "pad", "component": "Tarnwick.ForgewellFramework.TriggerEventSender"}}}]})");
    EXPECT_TRUE(run->h.log().contains("No component with IVisualUpgradeable in this game object's parent!",
                                      eng::log::Level::error));
    // The list of all objects is walked because the pad has switched itself off after reporting
    // the error.
    for (eng::SceneObject* o : run->h.world().objects())
        if (o->name() == "Lone") {
            EXPECT_FALSE(o->active_self());
        }
    EXPECT_EQ(run->h.world().find_by_name("Lone"), nullptr);  // only active objects are found
}

}  // namespace
