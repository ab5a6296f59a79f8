/*
 * Tests a trader that passes single units between its own holder and the clients standing in its
 * trigger volume. The farm is assembled from JSON, with a few trader fields spliced in per test,
 * and static trade events are written to a log. Some tests move clients and let the physics step
 * produce real contacts; others call the trigger's enter and stay handlers directly. Enter makes a
 * client known and stay advances the timer, so a direct test needs both, in that order. When the
 * timer reaches the interval, one pass serves the clients in range.
 */
#include "resources/resource_trader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/physics/collider.h"
#include "engine/testing/harness.h"
#include "foundation/game_manager.h"
#include "resources/resource_holder.h"
#include "resources/trade_tick_info.h"
#include "resources/trigger_event_sender.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::GameManager;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourceTrader;
using Tarnwick::ForgewellFramework::TradeTickInfo;
using Tarnwick::ForgewellFramework::TriggerEventSender;

// Writes the JSON for a pack; an empty list gives an empty `content` array, which is how the
// helper starts with nothing.
std::string Pack(std::initializer_list<std::pair<const char*, int>> pairs) {
    std::string s = R"({"content": [)";
    bool first = true;
    for (auto [kind, n] : pairs) {
        s += std::string(first ? "" : ", ") + R"({"resource": {"$asset": ")" + kind + R"("}, "quantity": )" +
             std::to_string(n) + "}";
        first = false;
    }
    return s + "]}";
}

// The id also serves as the object's name, which Build uses to find the client. Its wishes mirror
// the stack's, taking white and giving black, so trade can run both ways.
std::string Client(const char* id, const char* tag, float x, const std::string& current) {
    return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "tag": ")" + tag +
           R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [
      {"type": "SphereCollider", "fields": {"radius": 0.3}},
      {"type": "Tarnwick.ForgewellFramework.ResourceHolder", "fields": {
         "maxCapacity": )" + Pack({{"white", 10}, {"black", 5}}) + R"(,
         "wantedResourcesToReceive": [{"$asset": "white"}], "wantedResourcesToGive": [{"$asset": "black"}],
         "currentResources": )" + current + "}}]}";
}

// A stack that gives white wool and takes black wool, with two clients that may stand in its volume.
std::vector<std::pair<std::string, std::string>> Farm(const std::string& traderFields) {
    // The extra fields are inserted straight after the trigger entry, so the text must be empty or
    // start with a comma. Both clients begin at x = 50 and 60, far outside the volume's radius of
    // 2, and the herder brings 2 black while the helper has none.
    return {
        {"white.json", R"({"id": "white", "type": "Tarnwick.Bank.Currency", "name": "White"})"},
        {"black.json", R"({"id": "black", "type": "Tarnwick.Bank.Currency", "name": "Black"})"},
        {"config.json", R"({"id": "config", "type": "Tarnwick.ForgewellFramework.GeneralConfig", "name": "GameConfig",
            "fields": {"ResourceTradingInterval": 0.75}})"},
        {"farm.json", R"({"scene": "Farm", "objects": [
          {"name": "Manager", "components": [{"type": "Tarnwick.ForgewellFramework.GameManager",
             "fields": {"generalConfig": {"$asset": "config"}}}]},
          {"id": "stack", "name": "Stack", "components": [
             {"type": "SphereCollider", "fields": {"is_trigger": true, "radius": 2}},
             {"type": "Tarnwick.ForgewellFramework.TriggerEventSender",
              "fields": {"myCollider": {"$ref": "stack", "component": "SphereCollider"}}},
             {"type": "Tarnwick.ForgewellFramework.ResourceHolder", "fields": {
                "maxCapacity": )" + Pack({{"white", 10}, {"black", 2}}) + R"(,
                "wantedResourcesToGive": [{"$asset": "white"}], "wantedResourcesToReceive": [{"$asset": "black"}],
                "currentResources": )" + Pack({{"white", 3}}) + R"(}},
             {"type": "Tarnwick.ForgewellFramework.ResourceTrader", "fields": {
                "trigger": {"$ref": "stack", "component": "Tarnwick.ForgewellFramework.TriggerEventSender"})" +
                              traderFields + R"(}}]},
          )" + Client("herder", "Player", 50, Pack({{"black", 2}})) + ",\n" +
                             Client("helper", "Untagged", 60, Pack({})) + "]}"},
    };
}

// One farm at a time (one world exists at a time); its listeners leave with it.
struct Rig {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    ResourceTrader* trader = nullptr;
    ResourceHolder* vendor = nullptr;
    ResourceHolder* herder = nullptr;
    ResourceHolder* helper = nullptr;
    Currency* white = nullptr;
    Currency* black = nullptr;
    std::vector<std::string> log;
    eng::Connection tick, start, end;

    // The events are static and outlive this object, while the listeners capture `this`. Removing
    // them here keeps a later farm from calling into a destroyed one.
    ~Rig() {
        ResourceTrader::OnTick.remove(tick);
        ResourceTrader::OnTransactionStart.remove(start);
        ResourceTrader::OnTransactionEnd.remove(end);
    }

    void Build(const std::string& traderFields = "") {
        db.load_texts(Farm(traderFields));
        db.build_scene("Farm");
        trader = h.world().find_first<ResourceTrader>();
        vendor = trader->VendorHolder();
        herder = h.world().find_by_name("herder")->get_component<ResourceHolder>();
        helper = h.world().find_by_name("helper")->get_component<ResourceHolder>();
        white = db.get<Currency>("white");
        black = db.get<Currency>("black");
        // An entry reads giver>receiver:resource@frame. Start and end entries have no '@', and
        // Ticks() relies on that to count the units traded.
        tick = ResourceTrader::OnTick.add([this](TradeTickInfo* t) {
            log.push_back(t->giver->scene_object().name() + ">" + t->receiver->scene_object().name() + ":" +
                          t->resource->name() + "@" + std::to_string(eng::time::frame_count()));
        });
        start = ResourceTrader::OnTransactionStart.add([this](ResourceHolder* c) { log.push_back("start " + c->scene_object().name()); });
        end = ResourceTrader::OnTransactionEnd.add([this](ResourceHolder* c) { log.push_back("end " + c->scene_object().name()); });
    }
    // This just moves the client; contact with the volume comes with the next physics step.
    void Walk(ResourceHolder* client, float x) { client->transform().set_position({x, 0, 0}); }
    int Count(ResourceHolder* holder, Currency* kind) { return holder->CurrentResources().GetResourceCount(kind); }
    int Ticks() const {
        int n = 0;
        for (auto& l : log) n += l.find('@') != std::string::npos;
        return n;
    }
    // Calls the sender as the physics step would for one collider in the volume.
    void Enter(ResourceHolder* client) {
        trader->trigger->on_trigger_enter(*client->get_component<eng::Collider>());
    }
    void Stay(ResourceHolder* client) {
        trader->trigger->on_trigger_stay(*client->get_component<eng::Collider>());
    }
};

struct TraderTest : ::testing::Test, Rig {};

TEST_F(TraderTest, TradesOneUnitPerIntervalThroughRealTriggerContacts) {
    // The herder is tagged Player, so a giver tag that matches no one stops its black wool and
    // leaves a single flow of white to count.
    Build(R"(, "giverTag": "Nobody")");  // the herder only collects here
    h.step();
    EXPECT_EQ(GameManager::ResourceTraders().size(), 1u);
    // The interval set in the game's config has reached the trader by the end of the first frame.
    EXPECT_EQ(trader->resourceTradingInterval, 0.75f);
    EXPECT_EQ(trader->trigger->Size(), 2.0f);

    Walk(herder, 0.5f);
    h.step();  // enter and first stay: the first unit at once
    EXPECT_EQ(Count(herder, white), 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "start herder");
    // 0.7 s is short of the 0.75 s interval, and the next 0.1 s takes it past. The third unit
    // follows one interval later and empties the stack of 3.
    h.run_seconds(0.7);
    EXPECT_EQ(Count(herder, white), 1);
    h.run_seconds(0.1);  // the interval is over
    EXPECT_EQ(Count(herder, white), 2);
    h.run_seconds(0.75);
    EXPECT_EQ(Count(herder, white), 3);
    EXPECT_EQ(Count(vendor, white), 0);
    h.run_seconds(0.8);  // nothing left: the next pass ends the transaction
    EXPECT_EQ(Count(herder, white), 3);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "end herder");
}

TEST_F(TraderTest, TwoCollidersInsideHalveTheEffectiveInterval) {
    Build(R"(, "giverTag": "Nobody")");
    // 3 + 7 = 10 white, exactly enough for the 2 units of the first pass and the 8 that follow, so
    // the stock does not limit the count.
    vendor->currentResources.AddResources(white, 7);
    Walk(herder, 0.5f);
    Walk(helper, -0.5f);
    h.step();
    const int first = Ticks();
    EXPECT_EQ(first, 2);  // one pass serves both clients
    // Each collider's stay advances the timer: a pass every 0.38 s instead of every 0.76 s, so
    // two intervals bring four passes of two units.
    h.run_seconds(1.55);
    // Four passes with one unit for each of the two clients make 8.
    EXPECT_EQ(Ticks() - first, 8);
}

TEST_F(TraderTest, GivesAndTakesInOnePassUnlessToldNotTo) {
    Build();
    Enter(herder);
    // The first stay trades at once, without waiting for an interval. White goes out and black
    // comes in during the same pass, hence two ticks.
    Stay(herder);
    EXPECT_EQ(Count(herder, white), 1);
    EXPECT_EQ(Count(vendor, black), 1);
    EXPECT_EQ(Ticks(), 2);
}

TEST(Trader, WithoutGiveAndTakeSameTimeACollectingClientDeliversNothing) {
    Rig r;
    r.Build(R"(, "giveAndTakeSameTime": false)");
    r.Enter(r.herder);
    r.Stay(r.herder);
    EXPECT_EQ(r.Count(r.herder, r.white), 1);
    // White was given in this pass, so black has to wait although the herder has some and the
    // stack has room for it.
    EXPECT_EQ(r.Count(r.vendor, r.black), 0);
}

TEST_F(TraderTest, TakesOnlyInPassesWhereNothingWasGiven) {
    Build(R"(, "giveAndTakeSameTime": false)");
    // With the 3 white taken away nothing can be given, so the same setting now lets the pass take
    // one black and leaves the herder with 1 of 2.
    vendor->currentResources.Remove(Tarnwick::ForgewellFramework::ResourcePack::Of(white, 3));
    Enter(herder);
    Stay(herder);
    EXPECT_EQ(Count(vendor, black), 1);
    EXPECT_EQ(Count(herder, black), 1);
}

// The receiver tag decides who may collect and the giver tag who may deliver, each on its own; one
// that is not set lets the herder through. As the herder is tagged Player, "Customer" shuts the
// matching direction.
TEST(Trader, TagsGateCollectingAndDelivering) {
    struct Case {
        const char* fields;
        int whiteCollected, blackDelivered;
    } cases[] = {
        {R"(, "receiverTag": "Player")", 1, 1},
        {R"(, "receiverTag": "Customer")", 0, 1},
        {R"(, "giverTag": "Customer")", 1, 0},
        {R"(, "giverTag": "Customer", "receiverTag": "Customer")", 0, 0},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so one farm and its listeners are gone before the next is built.
        Rig t;
        t.Build(c.fields);
        t.Enter(t.herder);
        t.Stay(t.herder);
        EXPECT_EQ(t.Count(t.herder, t.white), c.whiteCollected) << c.fields;
        EXPECT_EQ(t.Count(t.vendor, t.black), c.blackDelivered) << c.fields;
        // Agreement needs just one open direction; it is false when both are shut.
        EXPECT_EQ(t.trader->GetTradeIsMutuallyAgreed(t.herder), c.whiteCollected + c.blackDelivered > 0) << c.fields;
    }
}

TEST_F(TraderTest, ADestroyedClientIsDroppedWithoutEndingItsTransaction) {
    Build();
    Enter(helper);
    Stay(helper);
    EXPECT_EQ(trader->clientsTrading.size(), 1u);
    h.world().destroy(helper->scene_object());
    h.step();  // destruction happens at the end of the frame
    // Sets the timer to a full interval, so the next stay runs a pass without any time going by.
    trader->tradeTickTimer = trader->resourceTradingInterval;
    // The herder stays without having entered, so it is not in the list itself. Both lists being
    // empty afterwards shows that the pass dropped the destroyed helper.
    Stay(herder);
    EXPECT_TRUE(trader->clientsInRange.empty());
    EXPECT_TRUE(trader->clientsTrading.empty());
    ASSERT_FALSE(log.empty());
    // The last entry must not be an end event: the client vanished and did not finish its trade.
    EXPECT_EQ(log.back().rfind("end", 0), std::string::npos);
}

}  // namespace

namespace {

TEST_F(TraderTest, ADeactivatedClientLeavesSilentlyAndComesBackByEntering) {
    Build(R"(, "giverTag": "Nobody")");
    // 3 + 5 = 8 white, so the stack cannot run dry and bring about an end event of its own.
    vendor->currentResources.AddResources(white, 5);
    Enter(herder);
    Stay(herder);
    herder->scene_object().set_active(false);  // its contacts end without an exit
    trader->tradeTickTimer = trader->resourceTradingInterval;
    Enter(helper);
    Stay(helper);
    // The helper is the one left; the pass dropped the inactive herder, which keeps its single
    // unit.
    EXPECT_EQ(trader->clientsInRange.size(), 1u);
    EXPECT_EQ(Count(herder, white), 1);
    EXPECT_EQ(log.back().rfind("end", 0), std::string::npos);

    herder->scene_object().set_active(true);
    // Being active again is not enough: the herder was dropped, so it has to enter once more
    // before a pass serves it.
    Enter(herder);
    trader->tradeTickTimer = trader->resourceTradingInterval;
    Stay(herder);
    EXPECT_EQ(Count(herder, white), 2);
}

}  // namespace
