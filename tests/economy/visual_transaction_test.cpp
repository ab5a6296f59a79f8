/*
 * Checks how an amount is cut into ticks, when a tick is applied and which callbacks report it,
 * both for coins that burst on the spot and for coins that fly in an arc. Copy starts a world with
 * a host object and a clone of the visual, and writes the clone's tick events to `log`; the
 * callbacks made by Record write there too, so the order between them is checked as well. The host
 * runs the transaction as a routine: its first tick begins inside start_routine, the rest follows
 * as the harness advances time.
 */
#include "economy/visual_transaction_variation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/arc_movement.h"
#include "economy/buy_fixture.h"
#include "economy/transaction_arc_movement.h"
#include "economy/transaction_particle_emitter.h"
#include "engine/core/world.h"

namespace {

using Tarnwick::Bank::Effects::TransactionArcMovement;
using Tarnwick::Bank::Effects::TransactionParticleEmitter;
using Tarnwick::Bank::Effects::VisualTransactionVariation;

struct VisualTransactionTest : buy_test::BuyTest {
    std::vector<std::string> log;
    eng::Component* host = nullptr;

    VisualTransactionVariation& Copy(const std::string& visual, int coins = 0) {
        Start(coins, visual, R"({"id": "host", "name": "Host", "components": [{"type": "Tarnwick.Bank.UIBuyable"}]})");
        host = run->h.world().find_by_name("Host")->get_component<eng::Component>();
        // Positions and listeners are set on a clone, not on the asset that the database hands
        // out.
        auto& copy = run->db.clone_as(*run->db.get<VisualTransactionVariation>("visual"));
        copy.SetPositions(&host->scene_object(), std::nullopt, &host->scene_object(), glm::vec3(0, 1.5f, 0));
        copy.OnFinishedTick.add([this](int s) { log.push_back("tick " + std::to_string(s)); });
        copy.OnFirstTick.add([this](int s) { log.push_back("first " + std::to_string(s)); });
        copy.OnLastTick.add([this](int s) { log.push_back("last " + std::to_string(s)); });
        return copy;
    }
    VisualTransactionVariation::AmountCallback Record(const char* what) {
        return [this, what](int n) { log.push_back(std::string(what) + " " + std::to_string(n)); };
    }
    int Spawned() const {
        int n = 0;
        // Counts by name prefix, adding each match as 1. Objects are not filtered by whether they
        // are active.
        for (auto* o : run->h.world().objects()) n += o->name().starts_with("Coin");
        return n;
    }
};

TEST_F(VisualTransactionTest, TicksSplitTheAmountAndShortenTheLastStep) {
    struct Case {
        int value;
        std::optional<int> quantity;
        std::vector<std::string> expected;
    };
    // A step is the amount divided by the quantity, rounded up: 25 over 10 gives 3, so eight ticks
    // of 3 and one of 1. "last" is reported when the number of ticks reaches the quantity, as with
    // 7 over 3; 25 over 10 stops after nine ticks and 2 over 10 after two, both without it. Tick
    // events keep the sign, while the gain and spend callbacks get the bare size.
    const std::vector<Case> cases = {
        {-7, 3, {"spend 3", "tick -3", "first -3", "spend 3", "tick -3", "spend 1", "tick -1", "last -1"}},
        {2, 10, {"gain 1", "tick 1", "first 1", "gain 1", "tick 1"}},
        {25, 10, {"gain 3", "tick 3", "first 3", "gain 3", "tick 3", "gain 3", "tick 3", "gain 3", "tick 3",
                  "gain 3", "tick 3", "gain 3", "tick 3", "gain 3", "tick 3", "gain 3", "tick 3", "gain 1", "tick 1"}},
        {9, 0, {"gain 9", "tick 9", "first 9"}},
        {0, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto& copy = Copy(buy_test::BurstVisual(5, 1));
        // `log` belongs to the fixture and would otherwise still hold the lines of the previous
        // case.
        log.clear();
        auto handle = host->start_routine(copy.StartTransaction(c.value, 1.0f, c.quantity, Record("gain"), Record("spend")));
        run->h.run_seconds(1.2);
        EXPECT_FALSE(handle.is_running());
        EXPECT_EQ(log, c.expected);
        // Ends this case's run before the next Copy starts another; `copy`, `handle` and `host`
        // are not used beyond this point.
        run.reset();
    }
}

TEST_F(VisualTransactionTest, AQuantityOfZeroIsOneTickThenOneWaitOfTheWholeDuration) {
    auto& copy = Copy(buy_test::BurstVisual(5, 1));
    auto handle = host->start_routine(copy.StartTransaction(9, 1.0f, 0, Record("gain"), Record("spend")));
    EXPECT_EQ(log.front(), "gain 9");  // a burst is applied as it spawns
    EXPECT_EQ(Spawned(), 1);
    run->h.run_seconds(0.9);
    EXPECT_TRUE(handle.is_running());
    run->h.run_seconds(0.2);
    EXPECT_FALSE(handle.is_running());
}

TEST_F(VisualTransactionTest, ASpendIsCutToTheStoredBalance) {
    auto& copy = Copy(buy_test::BurstVisual(4, 0.4f), 6);
    host->start_routine(copy.StartTransactionWithCurrency(-10, coinsAsset));
    run->h.run_seconds(1);
    EXPECT_EQ(Coins(), 0);
    // The cut comes before the split: 6 coins over 4 give steps of 2, whereas 10 over 4 would have
    // given 3. Three ticks do not reach the quantity of 4, so there is no "last".
    EXPECT_EQ(log, (std::vector<std::string>{"tick -2", "first -2", "tick -2", "tick -2"}));
}

TEST_F(VisualTransactionTest, ArcCoinsFlyToTheTargetAndApplyOnLanding) {
    auto& copy = Copy(buy_test::ArcVisual(2, 0.2f, 0.5f), 0);
    auto* target = &run->h.world().create_object("Target");
    target->transform().set_position({10, 0, 0});
    // The first pair is where the coins go, the second where they start; the landing point checked
    // below is the target's (10, 0, 0) plus this (0, 1, 0).
    copy.SetPositions(target, glm::vec3(0, 1, 0), &host->scene_object(), glm::vec3(0, 1.5f, 0));
    // Two coins worth 2 each leave 0.1 s apart and land near 0.5 s and 0.6 s; the checks at 0.25
    // s, 0.57 s and 1.07 s fall before, between and after the landings.
    host->start_routine(copy.StartTransactionWithCurrency(4, coinsAsset));
    EXPECT_EQ(Spawned(), 1);
    eng::SceneObject* coin = nullptr;
    for (auto* o : run->h.world().objects())
        if (o->name().starts_with("Coin")) coin = o;
    ASSERT_NE(coin, nullptr);
    run->h.run_seconds(0.25);
    EXPECT_EQ(Coins(), 0);  // still flying
    EXPECT_GT(coin->transform().child(0).local_position().y, 0.0f);  // hopping
    run->h.run_seconds(0.32);  // the first has landed, the second not yet
    EXPECT_EQ(Coins(), 2);
    EXPECT_FALSE(coin->active_self());
    // The arc component stays on the pooled coin for its next flight, which reuses it.
    std::vector<Tarnwick::Bank::Effects::ArcMovement*> arcs;
    coin->get_components(arcs);
    EXPECT_EQ(arcs.size(), 1u);
    EXPECT_LT(glm::distance(coin->transform().position(), glm::vec3(10, 1, 0)), 1e-4f);
    run->h.run_seconds(0.5);
    EXPECT_EQ(Coins(), 4);
    // Both landed after the routine had moved past their ticks: neither counts as first or last.
    EXPECT_EQ(log, (std::vector<std::string>{"tick 2", "tick 2"}));
}

TEST_F(VisualTransactionTest, AMissingVisualObjectIsReportedAndTheAmountStillApplied) {
    auto& copy = Copy(R"({"id": "visual", "type": "Tarnwick.Bank.Effects.TransactionArcMovement", "name": "Bare",
        "fields": {"visualObjectQuantity": 1, "transactionDuration": 0}})", 0);
    host->start_routine(copy.StartTransactionWithCurrency(3, coinsAsset));
    // Without an object there is no flight to wait for, so the balance is right before any time
    // has passed.
    EXPECT_EQ(Coins(), 3);
    EXPECT_TRUE(run->h.log().contains("Bare(Clone) has no visualObject", eng::log::Level::error));
}

}  // namespace
