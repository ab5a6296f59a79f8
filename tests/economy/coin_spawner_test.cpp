/*
 * Follows coins from a customer's payment to a pile and from the pile to whoever collects them.
 * Pay raises the spawner's payment event, coins hop one by one from the customer to the next free
 * slots, and moving the herder into the trigger starts the collection. The fixture logs each grab,
 * each credit with the balance at that moment, and the closing of the pile, so tests can check
 * order as well as totals. Further tests interrupt this path by a second payment, a leaving
 * herder, a destroyed collector or a destroyed pile.
 */
#include "economy/coin_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "characters/consumer_spawner.h"
#include "economy/buy_fixture.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "resources/stack.h"

namespace {

using Tarnwick::ForgewellFramework::ConsumerSpawner;
using Tarnwick::Utils::Stack;
using Tarnwick::Woldkeep::CoinSpawner;

// These repeat coinSpawnDelay, coinMoveTime and currencyGainPerCoin from the scene text in SetUp;
// change both together, or the time windows and totals below no longer fit.
constexpr float kDelay = 0.2f;
constexpr float kMove = 0.3f;
constexpr int kGain = 2;
constexpr float kFrame = 1.0f / 30;

// A counter with a coin pile (slots one unit apart along z), a customer 5 units off and the
// herder far away; coins come from the game's pool.
struct CoinSpawnerTest : buy_test::BuyTest {
    CoinSpawner* pile = nullptr;
    Stack* stack = nullptr;
    ConsumerSpawner* spawner = nullptr;
    eng::SceneObject* herder = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        BuyTest::SetUp();
        // The pool starts with 3 coins while tests pile up as many as 6, so it also has to supply
        // coins beyond its starting quantity. The herder starts at x = 50, far outside the pile's
        // trigger radius of 2, so nothing is collected until a test moves him.
        Start(0, buy_test::BurstVisual(1, 0), R"(
          {"name": "ObjectPool", "components": [{"type": "Tarnwick.Woldkeep.ObjectPool_Old", "fields": {"objects": [
             {"id": "WoldkeepCoinPrefab", "go": {"$asset": "coin"}, "qty": 3}]}}]},
          {"id": "spawner", "name": "Spawner", "position": [-5, 0, 0],
           "components": [{"type": "Tarnwick.ForgewellFramework.ConsumerSpawner"}]},
          {"id": "customer", "name": "Customer", "position": [-5, 0, 2]},
          {"id": "pile", "name": "Pile", "components": [
             {"type": "SphereCollider", "fields": {"is_trigger": true, "radius": 2}},
             {"type": "Tarnwick.ForgewellFramework.TriggerEventSender"},
             {"type": "Tarnwick.Utils.Stack", "fields": {"objDistance": [0, 0.5, 1], "limits": [1, 1, 10]}},
             {"type": "Tarnwick.Woldkeep.CoinSpawner", "fields": {
                "coinMoveTime": 0.3, "coinSpawnDelay": 0.2, "arcHeight": 1, "currencyGainPerCoin": 2,
                "coinCurrency": {"$asset": "coins"},
                "consumerSpawner": {"$ref": "spawner", "component": "Tarnwick.ForgewellFramework.ConsumerSpawner"},
                "coinStack": {"$ref": "pile", "component": "Tarnwick.Utils.Stack"},
                "trigger": {"$ref": "pile", "component": "Tarnwick.ForgewellFramework.TriggerEventSender"}}}]})");
        pile = run->h.world().find_by_name("Pile")->get_component<CoinSpawner>();
        stack = pile->coinStack.get();
        spawner = run->h.world().find_by_name("Spawner")->get_component<ConsumerSpawner>();
        herder = run->h.world().find_by_name("Herder");
        CoinSpawner::OnCoinGrabbed.add([this] { log.push_back("grab"); });
        // Logging the balance shows that the coin is already credited when the event is raised:
        // the first entry is "got 2".
        CoinSpawner::OnCoinGotToPlayer.add([this] { log.push_back("got " + std::to_string(Coins())); });
        CoinSpawner::OnAllCoinsGrabbed.add([this] { log.push_back("all"); });
    }

    void Pay(int coins) {
        spawner->OnConsumerPay.raise(coinsAsset, coins, &run->h.world().find_by_name("Customer")->transform());
    }
    void HerderTo(glm::vec3 p) { herder->transform().set_position(p); }

    // Runs frame by frame; every coin that joins the pile must have flown to the slot it snaps to.
    void RunCheckingLandings(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a duration of kFrame gives exactly one step
        // and 0.25 seconds gives 8.
        const int frames = static_cast<int>(seconds * 30.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // Positions are taken before the step, because a coin that lands is snapped to its
            // slot within it. A large jump would mean that it flew towards a different slot.
            std::map<eng::SceneObject*, glm::vec3> before;
            for (auto* o : run->h.world().objects())
                if (o->name() == "WoldkeepCoinPrefab" && o->active_self()) before[o] = o->transform().position();
            const int count = stack->Count();
            run->h.step();
            for (int k = count; k < stack->Count(); ++k) {
                eng::SceneObject* coin = stack->Get(k);
                // The coin must have been active before it joined the pile. A failed ASSERT leaves
                // only this helper; the calling test goes on.
                ASSERT_TRUE(before.count(coin)) << "slot " << k;
                const glm::vec3 from = before[coin], to = coin->transform().position();
                // Height is left out since the coins fly in an arc; only the distance on the
                // ground tells whether the coin was heading for this slot.
                EXPECT_LT(glm::distance(glm::vec2(from.x, from.z), glm::vec2(to.x, to.z)), 0.2f) << "slot " << k;
                // Slots lie 1 unit apart along z, so slot k must be at z = k.
                EXPECT_NEAR(to.z, static_cast<float>(k), 1e-4f);
            }
        }
    }
};

TEST_F(CoinSpawnerTest, ARewardPilesUpAndIsCollectedOneCoinPerDelay) {
    const float paid = eng::time::time();
    Pay(5);
    std::vector<float> landings;
    // One frame at a time gives each landing its own time stamp. The limit of 90 frames, 3
    // seconds, ends the loop even if coins fail to land.
    for (int frame = 0; frame < 90 && landings.size() < 5; ++frame) {
        const int before = stack->Count();
        RunCheckingLandings(kFrame);
        if (stack->Count() > before) landings.push_back(eng::time::time() - paid);
    }
    ASSERT_EQ(landings.size(), 5u);
    EXPECT_EQ(stack->Count(), 5);
    // Waits and hops end on frame boundaries: each may run up to a frame long.
    EXPECT_GE(landings[4], 4 * kDelay + kMove - 1e-4f);
    // The fifth coin waits four delays and makes one hop, 4 * 0.2 + 0.3 = 1.1 seconds at the
    // earliest. Those five parts may each run a frame over, which allows up to about 1.27 seconds.
    EXPECT_LE(landings[4], 4 * kDelay + kMove + 5 * kFrame + 1e-4f);
    for (std::size_t i = 1; i < landings.size(); ++i) {
        EXPECT_GE(landings[i] - landings[i - 1], kDelay - 1e-4f);
        EXPECT_LE(landings[i] - landings[i - 1], kDelay + kFrame + 1e-4f);
    }
    EXPECT_TRUE(pile->hasCoinsOnStack);
    EXPECT_EQ(pile->HoppingCoins(), 0);

    std::vector<float> grabs, credits;
    CoinSpawner::OnCoinGrabbed.add([&] { grabs.push_back(eng::time::time()); });
    CoinSpawner::OnCoinGotToPlayer.add([&] { credits.push_back(eng::time::time()); });
    HerderTo({0.5f, 0, 0});
    run->h.run_seconds(5 * (kDelay + kFrame) + 0.1);
    ASSERT_EQ(grabs.size(), 5u);
    EXPECT_EQ(stack->Count(), 0);
    // The flag follows the pile itself: it is already false once the last coin is grabbed, and the
    // flights to the herder get their own time below.
    EXPECT_FALSE(pile->hasCoinsOnStack);
    for (std::size_t i = 1; i < grabs.size(); ++i) {
        EXPECT_GT(grabs[i] - grabs[i - 1], kDelay - 1e-4f);
        EXPECT_LE(grabs[i] - grabs[i - 1], kDelay + kFrame + 1e-4f);
    }
    run->h.run_seconds(kMove + 0.1);
    ASSERT_EQ(credits.size(), 5u);
    // Flights all take the same time, so credits come in the order of the grabs and can be
    // compared by index.
    for (std::size_t i = 0; i < credits.size(); ++i) EXPECT_GE(credits[i] - grabs[i], kMove - 1e-4f);
    EXPECT_EQ(Coins(), 5 * kGain);
    // Each coin is credited when it reaches him; the last credit closes the pile.
    const std::vector<std::string> tail(log.end() - 2, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"got 10", "all"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "all"), 1);
    // Every coin went back to the pool.
    for (auto* o : run->h.world().objects()) {
        if (o->name() == "WoldkeepCoinPrefab") {
            // An inactive coin is one that has been handed back.
            EXPECT_FALSE(o->active_self());
        }
    }
}

TEST_F(CoinSpawnerTest, APayOutWhileCoinsHopQueuesOnTheNextSlots) {
    Pay(3);
    // Coins start at about 0 and 0.2 seconds and the first lands at 0.3, so after 8 frames two are
    // hopping and the third has yet to start.
    RunCheckingLandings(0.25);  // two coins in the air, none landed
    EXPECT_EQ(pile->HoppingCoins(), 2);
    Pay(2);
    // The later coins must take slots 3 and 4, after those already promised to the first three;
    // the landing checks would fail if two coins aimed at one slot.
    RunCheckingLandings(1.2);
    EXPECT_EQ(stack->Count(), 5);
    EXPECT_EQ(pile->HoppingCoins(), 0);
}

TEST_F(CoinSpawnerTest, LeavingMidCollectionAndComingBackLosesNoCoin) {
    Pay(6);
    run->h.run_seconds(5 * (kDelay + kFrame) + kMove + 0.1);
    ASSERT_EQ(stack->Count(), 6);
    HerderTo({0.5f, 0, 0});
    while (std::count(log.begin(), log.end(), "grab") < 2) run->h.step();
    // The herder leaves right after the second grab, so four coins must stay on the pile while the
    // two already taken are still credited, 4 in all.
    HerderTo({50, 0, 0});  // the second coin follows him out
    run->h.run_seconds(1);
    EXPECT_EQ(stack->Count(), 4);
    EXPECT_EQ(Coins(), 2 * kGain);
    HerderTo({-0.5f, 0, 0.5f});
    // The second visit collects the four coins left and brings the balance to 12. The single "got
    // 12" entry shows that no coin was credited twice.
    run->h.run_seconds(4 * (kDelay + kFrame) + kMove + 0.2);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(Coins(), 6 * kGain);  // coins paid = coins credited
    EXPECT_EQ(std::count(log.begin(), log.end(), "got " + std::to_string(6 * kGain)), 1);
    EXPECT_EQ(log.back(), "all");
}

TEST_F(CoinSpawnerTest, ACoinWhoseCollectorVanishesIsStillCredited) {
    Pay(1);
    run->h.run_seconds(kMove + 0.1);
    // The stranger has no Player tag and still collects, so the credit depends on the coin being
    // grabbed and not on who grabs it.
    auto& stranger = run->h.world().create_object("Stranger");
    stranger.transform().set_position({1, 0, 0});
    stranger.add_component<eng::SphereCollider>();
    while (log.empty()) run->h.step();
    // The first log entry is the grab, so the collector disappears while the coin is flying
    // towards it. The coin must still finish its flight and close the pile.
    run->h.world().destroy(stranger);
    run->h.run_seconds(kMove + 0.1);
    EXPECT_EQ(Coins(), kGain);
    EXPECT_EQ(log, (std::vector<std::string>{"grab", "got 2", "all"}));
}

TEST_F(CoinSpawnerTest, CoinsHoppingToAPileThatIsGoneReturnToThePool) {
    Pay(2);
    // At 0.15 seconds the first coin is halfway through its hop and the second, due at 0.2, has
    // not started. Neither may be left active once the pile is gone.
    run->h.run_seconds(kMove / 2);
    run->h.world().destroy(pile->scene_object());
    run->h.run_seconds(kMove + kDelay);
    for (auto* o : run->h.world().objects()) {
        if (o->name() == "WoldkeepCoinPrefab") {
            EXPECT_FALSE(o->active_self());
        }
    }
}

TEST_F(CoinSpawnerTest, APileWithoutItsPartsSaysSoAndIgnoresPayments) {
    auto& bare = run->h.world().create_object("BarePile");
    // Despite its name this is a second coin pile. The three errors are expected as soon as the
    // component is added, before any step runs.
    auto& spawner2 = bare.add_component<CoinSpawner>();
    EXPECT_TRUE(run->h.log().contains("[CoinSpawner] BarePile has no consumerSpawner", eng::log::Level::error));
    EXPECT_TRUE(run->h.log().contains("[CoinSpawner] BarePile has no trigger", eng::log::Level::error));
    EXPECT_TRUE(run->h.log().contains("[CoinSpawner] BarePile has no coinStack", eng::log::Level::error));
    // With no consumerSpawner there is no event to listen to, so the payment is made by a direct
    // call.
    spawner2.ConsumerPay(coinsAsset, 3, &bare.transform());
    EXPECT_TRUE(run->h.log().contains("3 coins paid were not piled", eng::log::Level::error));
    run->h.run_seconds(1);
    // This is the stack of the fixture's complete pile; the refused payment must not end up there
    // either.
    EXPECT_EQ(stack->Count(), 0);
}

}  // namespace
