/*
 * Plays out purchases on a pad and checks the coins, the price still owed, the label, the stored
 * value and the events. A test boots a farm with Start, moves the herder on and off through Enter
 * and Exit, and lets harness time run so that coins land before it compares numbers. A restart is
 * Quit followed by another Start on the same save folder, after which the pad has to be looked up
 * again because the earlier world is gone.
 */
#include "economy/buyable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "economy/transaction_type.h"
#include "economy/visual_transaction_variation.h"
#include "economy/buy_fixture.h"
#include "persistence/save.h"
#include "persistence/scene_object_ids.h"

namespace {

using buy_test::ArcVisual;
using buy_test::BurstVisual;
using buy_test::Pad;
using Tarnwick::ForgewellFramework::Buyable;
using Tarnwick::Bank::Effects::VisualTransactionVariation;
using Tarnwick::ForgewellFramework::TransactionType;

const char* kBuyable = "Tarnwick.ForgewellFramework.Buyable";

struct BuyableTest : buy_test::BuyTest {};

TEST_F(BuyableTest, PartPaymentIsStoredAndResumedAfterARestart) {
    Start(30, ArcVisual(10, 1, 0.3f), Pad("Pad", 0, kBuyable, R"(, "defaultCost": 100)"));
    Buyable* pad = PadOf("Pad");
    const std::string key = TarnSceneObjectExtensions::GetUniqueID(pad->scene_object()) + "cost";
    EXPECT_EQ(Tarnwick::SaveSystem::Save::GetInt(key), 100);
    EXPECT_EQ(Label(pad), "100");

    Enter(pad);
    // Ten ticks spread over 1 second, each landing 0.3 seconds after its launch, are done by about
    // 1.3 seconds. All 30 coins are then spent, and 100 - 30 = 70 stays owed.
    run->h.run_seconds(2);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(pad->CurrentCost(), 70);
    EXPECT_EQ(Tarnwick::SaveSystem::Save::GetInt(key), 70);
    EXPECT_EQ(Label(pad), "70");
    Exit(pad);
    Quit();

    // The scene text still asks 100, so a pad that shows 70 can only have it from the stored
    // value.
    Start(0, ArcVisual(10, 1, 0.3f), Pad("Pad", 0, kBuyable, R"(, "defaultCost": 100)"));
    pad = PadOf("Pad");
    EXPECT_EQ(pad->CurrentCost(), 70);
    EXPECT_EQ(Label(pad), "70");
    EXPECT_EQ(Coins(), 0);
}

TEST_F(BuyableTest, AStoredRemainingCostThatIsNoPriceAsksTheFullPriceAgain) {
    for (const char* bad : {"-1000", "abc", ""}) {
        SCOPED_TRACE(bad);
        // Each case from a new farm: the last case's save carries the coins it left.
        std::filesystem::remove(SavePath());
        std::filesystem::remove(folder.path() + "/prefs.json");
        // This first run only puts the pad's key into a save file; RewriteSave asserts that each
        // key it changes is already there.
        Start(0, BurstVisual(10, 0), Pad("Pad", 0, kBuyable, R"(, "defaultCost": 100)"));
        const std::string key = PadOf("Pad")->currentCost->Key;
        Quit();
        RewriteSave({{key, bad}});
        // A prefs write still under way could bring the file back after it is removed, so it has
        // to finish first.
        eng::prefs::wait_until_written();
        std::filesystem::remove(folder.path() + "/prefs.json");  // the balance starts from 150 again
        Start(150, BurstVisual(10, 0), Pad("Pad", 0, kBuyable, R"(, "defaultCost": 100)"));
        Buyable* pad = PadOf("Pad");
        EXPECT_EQ(pad->CurrentCost(), 100);
        EXPECT_TRUE(run->h.log().contains("is not a price; the pad asks its full price 100 again",
                                          eng::log::Level::warning));
        int bought = 0;
        pad->OnBought.add([&] { ++bought; });
        Enter(pad);
        // With a duration of 0 the whole price is paid within a single step: 150 - 100 = 50 coins
        // stay.
        run->h.step();
        EXPECT_EQ(bought, 1);  // it can be bought again
        EXPECT_EQ(Coins(), 50);
        Quit();
    }
}

TEST_F(BuyableTest, BoughtEventsComeOnceInOrderAndAPaidPadStaysQuiet) {
    Start(100, BurstVisual(4, 0.4f), Pad("Pad", 0, kBuyable, R"(, "defaultCost": 10, "type": {"$asset": "tiles"})"),
          {{"type.json", R"({"id": "tiles", "type": "Tarnwick.ForgewellFramework.TransactionType", "name": "Tiles",
              "fields": {"Type": "Tile"}})"}});
    Buyable* pad = PadOf("Pad");
    std::vector<std::string> events;
    pad->OnBought.add([&] { events.push_back("bought"); });
    Buyable::OnAnyBought.add([&] { events.push_back("any"); });
    pad->buyEvent.add_listener([&] { events.push_back("editor"); });
    // The start event reports the pad's own visual copy, the currency by name and the transaction
    // type asset set in the scene.
    Buyable::OnAnyTransactionStarted.add([&](VisualTransactionVariation* v, std::string currency, TransactionType* type) {
        EXPECT_EQ(v, pad->visualInstance.get());
        EXPECT_NE(v, pad->visualTransaction.get());  // each pad pays through its own copy
        EXPECT_EQ(type, run->db.get<TransactionType>("tiles"));
        events.push_back("started " + currency);
    });

    Enter(pad);
    run->h.run_seconds(1);
    EXPECT_EQ(Coins(), 90);
    EXPECT_EQ(pad->CurrentCost(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"started Coins", "bought", "any", "editor"}));

    Exit(pad);
    // Clearing the list lets the last check see the second visit alone.
    events.clear();
    Enter(pad);
    run->h.run_seconds(1);
    EXPECT_EQ(Coins(), 90);
    // A pad with nothing owed still announces a transaction on entry, but takes no coin and
    // repeats none of the bought events.
    EXPECT_EQ(events, (std::vector<std::string>{"started Coins"}));
}

TEST_F(BuyableTest, AHerderOutOfCoinsMustStepOffAndOnToPayMore) {
    Start(3, BurstVisual(2, 0.2f), Pad("Pad", 0, kBuyable, R"(, "defaultCost": 10)"));
    Buyable* pad = PadOf("Pad");
    Enter(pad);
    run->h.run_seconds(1);
    EXPECT_EQ(pad->CurrentCost(), 7);
    // The first visit spent all 3 coins and ended its payment, so new coins alone change nothing.
    // Stepping off and on starts another payment, which takes these 5 and leaves 7 - 5 = 2.
    coinsAsset->Gain(5);
    run->h.run_seconds(1);
    EXPECT_EQ(pad->CurrentCost(), 7);  // still the first, finished payment
    Exit(pad);
    Enter(pad);
    run->h.run_seconds(1);
    EXPECT_EQ(pad->CurrentCost(), 2);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(BuyableTest, SetCostOverwritesTheStoredRemainingCost) {
    Start(0, BurstVisual(1, 0), Pad("Pad", 0, kBuyable, R"(, "defaultCost": 40)"));
    Buyable* pad = PadOf("Pad");
    pad->SetCost(15);
    EXPECT_EQ(pad->CurrentCost(), 15);
    EXPECT_EQ(Label(pad), "15");
    // SetMax changes the label; the stored cost must stay 15, as the restart below shows.
    pad->SetMax();
    EXPECT_EQ(Label(pad), "MAX");
    Quit();
    Start(0, BurstVisual(1, 0), Pad("Pad", 0, kBuyable, R"(, "defaultCost": 40)"));
    EXPECT_EQ(PadOf("Pad")->CurrentCost(), 15);
}

// Coins still flying when the herder leaves land and pay; no coin is made or lost, the balance
// never drops below zero, and no pad is paid beyond its price.
TEST_F(BuyableTest, CoinsAreConservedAcrossEnteringAndLeavingPadsWithCoinsInFlight) {
    // The two prices add up to 70 against 50 coins, so both pads cannot be paid off and 20 must
    // remain owed at the end.
    Start(50, ArcVisual(10, 0.5f, 0.6f),
          Pad("A", 0, kBuyable, R"(, "defaultCost": 40)") + ",\n" + Pad("B", 5, kBuyable, R"(, "defaultCost": 30)"));
    Buyable* a = PadOf("A");
    Buyable* b = PadOf("B");
    int lowest = Coins();
    coinsAsset->OnUpdateCurrency.add([&](int, int now) { lowest = std::min(lowest, now); });
    auto check = [&] {
        // Coins gone from the balance must equal the price paid off on both pads, even with coins
        // in the air. This holds only if the balance and the remaining cost change together for
        // each coin.
        EXPECT_EQ(50 - Coins(), (40 - a->CurrentCost()) + (30 - b->CurrentCost()));
        EXPECT_GE(a->CurrentCost(), 0);
        EXPECT_GE(b->CurrentCost(), 0);
    };
    // Most stays are shorter than the 0.6 second flight, so the herder leaves with coins in the
    // air. The list also enters the same pad twice in a row, where the earlier coins may still be
    // flying.
    const std::vector<std::pair<Buyable*, double>> visits = {{a, 0.25}, {b, 0.1}, {a, 0.05}, {b, 0.6}, {a, 0.3},
                                                              {a, 2.0},  {b, 0.2}, {b, 3.0}};
    for (auto [pad, seconds] : visits) {
        Enter(pad);
        run->h.run_seconds(seconds);
        check();
        Exit(pad);
    }
    run->h.run_seconds(2);  // everything in flight lands
    check();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(a->CurrentCost() + b->CurrentCost(), 20);
    EXPECT_GE(lowest, 0);
}

TEST_F(BuyableTest, ReenteringWhileCoinsFlyDoesNotPayThemTwice) {
    Start(100, ArcVisual(10, 0.5f, 1.0f), Pad("Pad", 0, kBuyable, R"(, "defaultCost": 10)"));
    Buyable* pad = PadOf("Pad");
    int bought = 0;
    pad->OnBought.add([&] { ++bought; });
    Enter(pad);
    // Launches take 0.5 seconds and a flight takes 1 second, so at 0.6 the cost still reads 10
    // although ten coins are on their way.
    run->h.run_seconds(0.6);  // all ten coins launched, none landed
    EXPECT_EQ(pad->CurrentCost(), 10);
    Exit(pad);
    // The second entry must count the coins in flight as paid. If it went by the cost of 10 alone,
    // it would send ten more and leave 80 coins instead of 90.
    Enter(pad);
    run->h.run_seconds(2);
    EXPECT_EQ(pad->CurrentCost(), 0);
    EXPECT_EQ(Coins(), 90);
    EXPECT_EQ(bought, 1);
}

TEST_F(BuyableTest, OnlyTheHerderPays) {
    Start(100, BurstVisual(1, 0), Pad("Pad", 0, kBuyable, R"(, "defaultCost": 10)") + R"(,
      {"id": "dog", "name": "Dog", "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}}]})");
    Buyable* pad = PadOf("Pad");
    // The dog has a collider but not the herder's Player tag. Its entry must not even start a
    // payment, which is why the coroutine is checked as well as the cost.
    pad->trigger->on_trigger_enter(*run->h.world().find_by_name("Dog")->get_component<eng::Collider>());
    run->h.step(3);
    EXPECT_EQ(pad->CurrentCost(), 10);
    EXPECT_FALSE(pad->transactionCo.has_value());
}

}  // namespace
