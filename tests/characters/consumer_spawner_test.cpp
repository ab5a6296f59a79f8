/*
 * Runs a customer spawner in a small farm and records, through its events, who was spawned, who
 * paid, whose order was filled and how many left. Scene text comes from helper functions and is
 * joined with commas; the fixture builds it, attaches its listeners and only then lets the test
 * step time. A customer is made at the door, waits for its order, pays once when full, walks back
 * and frees a place for the next one. The cases follow the timer, the upgrades, a whole visit with
 * a trader and the errors of an incomplete set-up.
 */
#include "characters/consumer_spawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/consumer_spawner_timer_visual.h"
#include "characters/npc_scene.h"
#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "resources/resource_holder.h"
#include "resources/target_holder.h"
#include "upgrades/upgrade.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::ConsumerSpawner;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::Upgrades::Upgrade;
using Tarnwick::Woldkeep::ConsumerSpawnerTimerVisual;

// Gives three objects without enclosing brackets, ready to be joined to others: the spawner, the
// dial's image and the component that drives the dial. The target must be the id of an object in
// the same scene, as it is pasted into a reference. The spawner has no position in its text, and
// the tests measure the door from the origin.
std::string Spawner(const char* target) {
    return std::string(R"({"id": "spawner", "name": "Door", "components": [
        {"type": "Tarnwick.ForgewellFramework.ConsumerSpawner", "fields": {
           "initialTargetNPC": {"$ref": ")") + target + R"("}, "variation": {"$asset": "customers"},
           "coinCurrency": {"$asset": "coins"}}}]},
      {"id": "dial", "name": "Dial", "components": [{"type": "Engine.UI.Image"}]},
      {"name": "DialVisual", "components": [{"type": "Tarnwick.Woldkeep.ConsumerSpawnerTimerVisual", "fields": {
           "fillImageObj": {"$ref": "dial"}, "fillImage": {"$ref": "dial", "component": "Engine.UI.Image"},
           "spawner": {"$ref": "spawner", "component": "Tarnwick.ForgewellFramework.ConsumerSpawner"}}}]})";
}

// Names are copied as text, so a record can still be read after its customer has been destroyed.
struct Pay {
    std::string currency;
    int amount;
    std::string customer;
};

struct ConsumerSpawnerTest : test_support::CharacterScene {
    ConsumerSpawner* spawner = nullptr;
    std::vector<std::pair<std::string, float>> spawned;  // customer name, game time
    std::vector<Pay> pays;
    int left = 0;
    std::vector<std::string> full;

    // Listeners are attached after the scene is built but before the first step, so no spawn is
    // missed. A failed ASSERT here leaves only this function, not the test that called it.
    void BuildFarm(const std::string& objects) {
        auto more = test_support::NpcAssets();
        Build(test_support::NpcGround() + ", " + objects, more);
        spawner = h.world().find_first<ConsumerSpawner>();
        ASSERT_NE(spawner, nullptr);
        // Game time is stored beside the name so that intervals can be measured between two spawns
        // without counting steps.
        spawner->OnConsumerSpawnedInstance.add([this](eng::SceneObject* c) { spawned.emplace_back(c->name(), eng::time::time()); });
        spawner->OnConsumerPay.add([this](Currency* c, int n, eng::Transform* t) {
            // A payment without a currency is recorded as none instead of being dereferenced.
            pays.push_back({c ? c->name() : "none", n, t->scene_object().name()});
        });
        spawner->OnConsumerLeftInstance.add([this] { ++left; });
        // This event belongs to the class, so it reports the full orders of any spawner, unlike
        // the instance events above.
        ConsumerSpawner::OnConsumerFull.add([this](eng::SceneObject* c) { full.push_back(c->name()); });
    }
    Currency* White() { return db.get<Currency>("white"); }
    // Returns null when no such object is found, and also when the object has no holder; callers
    // that cannot be sure of it check the result.
    ResourceHolder* HolderOf(const std::string& name) {
        eng::SceneObject* o = h.world().find_by_name(name);
        return o ? o->get_component<ResourceHolder>() : nullptr;
    }
    // The loop ends only when the holder is full, so pass one that accepts white. The last add
    // raises the holder's events, and with them the payment, before this function returns.
    void Fill(ResourceHolder* holder) {
        while (!holder->IsFull()) holder->AddResource(White(), false);
    }
};

TEST_F(ConsumerSpawnerTest, SpawnsOnePerIntervalUpToTheMaximumAndResumesWhereTheTimerStopped) {
    BuildFarm(test_support::NpcPoint("spot", "[2, 0, 0]") + ", " + Spawner("spot"));
    EXPECT_EQ(spawner->Interval(), 5.0f);
    EXPECT_EQ(spawner->maxNPC, 2);
    EXPECT_EQ(spawner->Reward(), 7);

    h.step();  // first frame: the first customer is made, but not yet counted
    EXPECT_EQ(spawner->AliveCount(), 0);
    EXPECT_TRUE(spawned.empty());
    EXPECT_NE(h.world().find_by_name("Client-01"), nullptr);
    h.step();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].first, "Client-01");
    EXPECT_EQ(spawner->AliveCount(), 1);
    // The customer is set up: it wants 3 white, from the spawner's desired kinds, and heads for the spot.
    ResourceHolder* first = HolderOf("Client-01");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->MaxCapacity().GetResourceCount(White()), 3);
    ASSERT_EQ(first->WantedResourcesToReceive().size(), 1u);
    EXPECT_EQ(first->WantedResourcesToReceive()[0].get(), White());

    // A little more than one 5 s interval, so the second customer falls inside this run whatever
    // the rounding to frames.
    h.run_seconds(5.04);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_NEAR(spawned[1].second - spawned[0].second, 5.0f, 0.03f);
    // Four more intervals pass, enough for several customers if the limit of 2 were not kept.
    h.run_seconds(20.0);
    EXPECT_EQ(spawned.size(), 2u);  // none while the maximum is alive
    const float stopped = spawner->Timer();
    // The timer halts just after the second spawn instead of running on, so the next wait is still
    // nearly a whole interval.
    EXPECT_LT(stopped, 0.1f);

    // One is served: it pays once, walks back to the door and goes.
    Fill(first);
    ASSERT_EQ(pays.size(), 1u);
    first->RemoveResource(White(), false);  // its holder changes again on the way: no second payment
    first->AddResource(White(), false);
    EXPECT_EQ(pays.size(), 1u);
    float leftAt = -1;
    // At most 500 steps are tried, so a customer that never reaches the door fails the assertion
    // below instead of hanging the test. The time is taken in the very step in which the leave is
    // reported.
    for (int i = 0; i < 500 && left == 0; ++i) {
        h.step();
        if (left > 0) leftAt = eng::time::time();
    }
    ASSERT_EQ(left, 1);
    EXPECT_EQ(spawner->AliveCount(), 1);
    // One place is free again, and 6 s is more than the remaining wait of about 5 s.
    h.run_seconds(6.0);
    ASSERT_EQ(spawned.size(), 3u);
    // Numbers run on: the newcomer is the third customer made and does not take over the number of
    // the one that left.
    EXPECT_EQ(spawned[2].first, "Client-03");
    // The wait after the leave is what was left of the stopped timer (plus the uncounted first frame).
    EXPECT_NEAR(spawned[2].second - leftAt, 5.0f - stopped + 0.02f, 0.05f);
}

TEST_F(ConsumerSpawnerTest, IntervalAndRewardUpgradesTakeEffectAtOnceAndAreLogged) {
    BuildFarm(test_support::NpcPoint("spot", "[2, 0, 0]") + ", " + Spawner("spot"));
    h.step(2);
    ASSERT_EQ(spawned.size(), 1u);
    h.run_seconds(1.0);
    // The upgrade's values are 5 and 2, indexed by level, so level 1 gives 2 s. About 1 s of the
    // current wait has already passed and is kept.
    db.get<Upgrade>("frequency")->SetLevel(1);
    EXPECT_EQ(spawner->Interval(), 2.0f);
    EXPECT_TRUE(h.log().contains("Customer Frequency upgraded. Level 1, interval 2 s", eng::log::Level::info));
    h.run_seconds(1.1);  // the running wait now ends at 2 s
    EXPECT_EQ(spawned.size(), 2u);

    // The maximum is read at creation only, at the spawner's own level: with both customers still
    // waiting, a raised level lets no third one in.
    spawner->Data()->MaxConsumers().SetCurrentLevel(spawner, 1);
    // The level set for this spawner does give 3 when asked for directly, while maxNPC keeps the 2
    // it read at the start.
    EXPECT_EQ(spawner->Data()->MaxConsumers().GetCurrentValue<int>(spawner), 3);
    EXPECT_EQ(spawner->maxNPC, 2);
    // Three intervals of 2 s go by, so it is the limit and not the timer that holds the third
    // customer back.
    h.run_seconds(6.0);
    EXPECT_EQ(spawned.size(), 2u);

    // A level bought for the maximum's upgrade (its global level, on a pad) counts at once.
    db.get<Upgrade>("most")->SetLevel(1);
    EXPECT_EQ(spawner->maxNPC, 3);
    // Just over one 2 s interval, enough for the customer that the raised limit now admits.
    h.run_seconds(2.1);
    EXPECT_EQ(spawned.size(), 3u);

    db.get<Upgrade>("price")->SetLevel(1);
    EXPECT_EQ(spawner->Reward(), 12);
    EXPECT_TRUE(h.log().contains("Sales Price upgraded. Level 1, reward 12 coins", eng::log::Level::info));
    // A listener of the full order that changes the holder again does not make it pay twice.
    ResourceHolder* first = HolderOf("Client-01");
    // The listener runs inside the add that fills the order. It takes one unit out and puts it
    // back, which makes the holder full a second time while the first notice is still being
    // handled. The payment and the full event must each still happen once.
    ConsumerSpawner::OnConsumerFull.add([&](eng::SceneObject*) {
        first->RemoveResource(White(), false);
        first->AddResource(White(), false);
    });
    Fill(first);
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(pays[0].amount, 12);
    EXPECT_EQ(pays[0].currency, "Coins");
    EXPECT_EQ(full.size(), 1u);
}

TEST_F(ConsumerSpawnerTest, CustomerWalksToTheCounterIsServedByTheHerderPaysOnceAndLeaves) {
    // The counter is at x = 10 and the trader's trigger, of radius 1.5 around x = 11, begins at x
    // = 9.5. A customer standing at the counter is therefore within reach without any further
    // step.
    BuildFarm(test_support::NpcPoint("counter", "[10, 0, 0]") + ", " + Spawner("counter") + ", " +
              test_support::NpcTrader("herder", "[11, 0, 0]",
                                      R"("maxCapacity": )" + test_support::NpcPack("white", 10) +
                                          R"(, "wantedResourcesToGive": [{"$asset": "white"}], "currentResources": )" +
                                          test_support::NpcPack("white", 10)));
    eng::SceneObject* dial = h.world().find_by_name("Dial");
    auto* dialImage = dial->get_component<eng::ui::Image>();
    h.step(2);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_FALSE(dial->active_self());  // hidden while a customer was just sent
    eng::SceneObject* customer = h.world().find_by_name("Client-01");
    ASSERT_NE(customer, nullptr);
    ResourceHolder* order = customer->get_component<ResourceHolder>();
    ResourceHolder* herder = HolderOf("herder");

    // Walks the navigation mesh to the counter.
    h.run_seconds(1.0);
    const float x1 = customer->transform().position().x;
    // After a second the customer must be under way but not yet there, which rules out both
    // standing still and jumping to the target.
    EXPECT_GT(x1, 0.5f);
    EXPECT_LT(x1, 9.0f);
    EXPECT_NEAR(customer->transform().position().z, 0.0f, 0.2f);
    for (int i = 0; i < 600 && !order->IsFull(); ++i) h.step();
    ASSERT_TRUE(order->IsFull());
    EXPECT_GT(customer->transform().position().x, 8.5f);
    // The order is 3 units and the herder began with 10, so exactly 7 are left: the trade stops
    // when the order is full.
    EXPECT_EQ(herder->CurrentResources().GetResourceCount(White()), 7);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0], "Client-01");
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(pays[0].amount, 7);
    EXPECT_EQ(pays[0].customer, "Client-01");

    // Walks back to the door, is deactivated and destroyed half a second later.
    eng::Ref<eng::SceneObject> gone(customer);
    // The cap of 600 steps again turns a customer that gets stuck into a failed assertion.
    for (int i = 0; i < 600 && left == 0; ++i) h.step();
    ASSERT_EQ(left, 1);
    // The reference turns false once its object is destroyed. Here it still holds, so the customer
    // has been deactivated but not yet removed.
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->active_self());
    EXPECT_LT(glm::length(gone->transform().position()), 0.6f);
    EXPECT_TRUE(dial->active_self());
    EXPECT_LT(dialImage->fill_amount, 0.05f);
    h.run_seconds(0.6);
    EXPECT_FALSE(gone);
    EXPECT_EQ(pays.size(), 1u);
    // One customer has left, so the count is one less than the number spawned. Others may have
    // come during the visit, which is why no fixed number is used.
    EXPECT_EQ(spawner->AliveCount(), static_cast<int>(spawned.size()) - 1);
    // The dial fills with the timer towards the next customer.
    h.run_seconds(2.0);
    EXPECT_NEAR(dialImage->fill_amount, spawner->Timer() / spawner->Interval(), 1e-5f);
    // The dial was nearly empty at the leave, and 0.6 + 2.0 = 2.6 s of a 5 s interval fill about
    // 0.52 of it, well above this bound.
    EXPECT_GT(dialImage->fill_amount, 0.3f);
}

TEST_F(ConsumerSpawnerTest, BadSetUpIsReportedAndSpawnsNothing) {
    auto more = test_support::NpcAssets();
    // This variation has all three upgrades but no consumerVariation, so only that gap can cause
    // the error expected for it.
    more.emplace_back("bare.json", R"({"id": "bare", "type": "Tarnwick.ForgewellFramework.ConsumerSpawnerVariation",
        "name": "Bare", "fields": {"consumerIntervalUpgrade": {"upgrade": {"$asset": "frequency"}},
        "maxConsumers": {"upgrade": {"$asset": "most"}}, "rewardUpgrade": {"upgrade": {"$asset": "price"}}}})");
    Build(test_support::NpcGround() + R"(, {"name": "NoKind", "components": [
        {"type": "Tarnwick.ForgewellFramework.ConsumerSpawner", "fields": {"variation": {"$asset": "bare"}}}]},
        {"name": "NoVariation", "components": [{"type": "Tarnwick.ForgewellFramework.ConsumerSpawner"}]})",
          more);
    // In a complete scene the first customer is made in the first step, so three steps are enough
    // to show that none comes. Both faulty spawners run in the same world, and each must report
    // its own error.
    h.step(3);
    EXPECT_TRUE(h.log().contains("NoVariation: no variation is set; no customer will come", eng::log::Level::error));
    EXPECT_TRUE(h.log().contains("NoKind: the variation names no consumerVariation; no customer spawned",
                                 eng::log::Level::error));
    EXPECT_EQ(h.world().find_by_name("Client-01"), nullptr);
}

}  // namespace
