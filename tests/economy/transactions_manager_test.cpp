/*
 * Checks how single coin ticks are gathered into transactions: ticks from one source belong
 * together until about three seconds pass without one, then their sum is announced with its
 * currency and type. SetUp builds the farm and listens to the manager's two events, which fill
 * `ended`, `ticks` and `lastTick`; the tests then move the herder on and off the pads and let game
 * time run. Where the number of landed coins depends on timing, the expected sum is taken from the
 * balance.
 */
#include "economy/transactions_manager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "economy/buy_fixture.h"
#include "economy/gain_currency_on_trigger.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"

namespace {

using Tarnwick::Woldkeep::GainCurrencyOnTrigger;
using Tarnwick::Woldkeep::TransactionsManager;

// Two pads of 20 coins (coins launched 10 a second, each landing 0.5 s later), a one-shot gift of 4
// and the manager; the herder has 100 coins.
struct TransactionsManagerTest : buy_test::BuyTest {
    struct Ended {
        int value;
        std::string currency, type;
        float at;
        // `at` is left out, so expected values can carry 0 there; the end time is checked
        // separately with a tolerance.
        bool operator==(const Ended& o) const { return value == o.value && currency == o.currency && type == o.type; }
        friend void PrintTo(const Ended& e, std::ostream* os) { *os << e.value << " " << e.currency << " " << e.type; }
    };
    std::vector<Ended> ended;
    int ticks = 0;
    float lastTick = 0;
    TransactionsManager* manager = nullptr;

    void SetUp() override {
        BuyTest::SetUp();
        // Both pads share price, currency and type, so two separate results cannot come from
        // grouping by these. A price of 20 over 20 visual coins makes a tick worth 1.
        const std::string typed = R"(, "defaultCost": 20, "type": {"$asset": "tile"})";
        Start(100, buy_test::ArcVisual(20, 2.0f, 0.5f),
              buy_test::Pad("padA", 0, "Tarnwick.ForgewellFramework.Buyable", typed) + "," +
                  buy_test::Pad("padB", 10, "Tarnwick.ForgewellFramework.Buyable", typed) + R"(,
          {"name": "Transactions", "components": [{"type": "Tarnwick.Woldkeep.TransactionsManager"}]},
          {"id": "gift", "name": "Gift", "position": [20, 0, 0], "components": [
             {"type": "SphereCollider", "fields": {"is_trigger": true, "radius": 1}},
             {"type": "Tarnwick.ForgewellFramework.TriggerEventSender"},
             {"type": "Tarnwick.Woldkeep.GainCurrencyOnTrigger", "fields": {
                "currency": {"$asset": "coins"},
                "triggerEventSender": {"$ref": "gift", "component": "Tarnwick.ForgewellFramework.TriggerEventSender"},
                "visualTransaction": {"$asset": "visual"}, "transactionType": {"$asset": "reward"},
                "disableDelay": 5, "quantity": 4}}]})",
              {{"tile.json", R"({"id": "tile", "type": "Tarnwick.ForgewellFramework.TransactionType", "name": "Tile"})"},
               {"reward.json", R"({"id": "reward", "type": "Tarnwick.ForgewellFramework.TransactionType", "name": "Reward"})"}});
        manager = run->h.world().find_first<TransactionsManager>();
        TransactionsManager::OnAnyTransactionEnded.add([this](int v, std::string c, std::string t) {
            ended.push_back({v, c, t, eng::time::time()});
        });
        TransactionsManager::OnAnyTransactionTick.add([this] {
            ++ticks;
            lastTick = eng::time::time();
        });
    }
    Tarnwick::ForgewellFramework::Buyable* A() { return PadOf("padA"); }
    Tarnwick::ForgewellFramework::Buyable* B() { return PadOf("padB"); }
};

TEST_F(TransactionsManagerTest, LeavingAndReenteringAPadWithinTheQuietTimeIsOneTransaction) {
    Enter(A());
    // Shorter than the 0.5 s flight: the coins of this visit land after the herder has left.
    run->h.run_seconds(0.45);
    Exit(A());
    run->h.run_seconds(0.6);  // what was launched has landed
    const int firstPart = 100 - Coins();
    ASSERT_GT(firstPart, 0);
    // Back just before the quiet time runs out: the next coin lands after it would have.
    run->h.run_seconds(2.8 - (eng::time::time() - lastTick));
    // The next coin lands about 2.8 + 0.5 = 3.3 s after the last tick, past the 3 s limit, so the
    // new visit itself must hold the transaction open before its first coin arrives.
    Enter(A());
    run->h.run_seconds(0.45);
    Exit(A());
    run->h.run_seconds(1);
    EXPECT_TRUE(ended.empty());
    run->h.run_seconds(2.5);
    ASSERT_EQ(ended.size(), 1u);
    // One negative sum covers both visits: everything that has left the balance since the start.
    EXPECT_EQ(ended[0], (Ended{-(100 - Coins()), "Coins", "Tile", 0}));
    EXPECT_GT(100 - Coins(), firstPart);
    EXPECT_NEAR(ended[0].at - lastTick, 3.0f, 0.1f);
    EXPECT_EQ(ticks, 100 - Coins());  // one coin per tick
    EXPECT_TRUE(manager->currentlyRunningTransactions.empty());
}

TEST_F(TransactionsManagerTest, EachPadAndPickUpIsItsOwnTransaction) {
    Enter(A());
    Enter(B());
    Herder().scene_object().transform().set_position({20, 0, 0});
    run->h.world().find_by_name("Gift")->get_component<GainCurrencyOnTrigger>()->triggerEventSender->on_trigger_enter(
        Herder());
    run->h.step();
    // Counted while the coins are still in the air, so a transaction is open from its start and
    // not from its first landing.
    EXPECT_EQ(manager->currentlyRunningTransactions.size(), 3u);
    // The pads launch their last coin near 1.9 s, it lands near 2.4 s, and the quiet time ends
    // near 5.4 s, well inside the 7 s.
    run->h.run_seconds(7);
    ASSERT_EQ(ended.size(), 3u);
    // The gift's four coins land long before the pads' twenty.
    EXPECT_EQ(ended[0], (Ended{4, "Coins", "Reward", 0}));
    EXPECT_EQ(ended[1], (Ended{-20, "Coins", "Tile", 0}));
    EXPECT_EQ(ended[2], (Ended{-20, "Coins", "Tile", 0}));
    // 100 - 20 - 20 + 4.
    EXPECT_EQ(Coins(), 64);
}

TEST_F(TransactionsManagerTest, AManagerGoneMidTransactionHearsNoMoreTicks) {
    Enter(A());
    run->h.run_seconds(0.3);
    // At 0.3 s the first coin is still flying, so the landings come after the manager is gone.
    run->h.world().destroy(manager->scene_object());
    run->h.run_seconds(3);  // coins keep landing on the pad
    // The pad is paid without the manager's help: if 12 coins have left the balance, 8 remain to
    // pay.
    EXPECT_EQ(A()->CurrentCost(), 20 - (100 - Coins()));
    EXPECT_TRUE(ended.empty());
    EXPECT_LT(lastTick, 0.35f + 1.0f / 30);
}

}  // namespace
