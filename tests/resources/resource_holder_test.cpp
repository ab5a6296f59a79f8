/*
 * Follows one resource holder through adding, removing and being full, and records the events it
 * raises as short texts in one list. Comparing that list as a whole checks the order and the
 * number of events as well as their content. Two more tests cover the static wool events, which
 * react to visual changes and to trade ticks, and the place named in the error for a broken file.
 */
#include "resources/resource_holder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "resources/resource_holder_events.h"
#include "resources/resource_trader.h"
#include "resources/trade_tick_info.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourceHolderEvents;
using Tarnwick::ForgewellFramework::ResourcePack;

const char* kWhite = R"({"id": "white", "type": "Tarnwick.Bank.Currency", "name": "White"})";
const char* kBlack = R"({"id": "black", "type": "Tarnwick.Bank.Currency", "name": "Black"})";
// The holder starts with 5 of 10 white. Black counts as wool but has no capacity, so a test that
// adds black must first make room for it.
const char* kScene = R"({"scene": "Stack", "objects": [{"id": "stack", "name": "Stack", "components": [
  {"type": "Tarnwick.ForgewellFramework.ResourceHolder", "fields": {
     "maxCapacity": {"content": [{"resource": {"$asset": "white"}, "quantity": 10}]},
     "wantedResourcesToGive": [{"$asset": "white"}],
     "currentResources": {"content": [{"resource": {"$asset": "white"}, "quantity": 5}]}}},
  {"type": "Tarnwick.ForgewellFramework.ResourceHolderEvents", "fields": {"woolResources": [{"$asset": "white"}, {"$asset": "black"}]}}]}]})";

struct HolderTest : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    Currency* white = nullptr;
    Currency* black = nullptr;
    ResourceHolder* holder = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        db.load_texts({{"white.json", kWhite}, {"black.json", kBlack}, {"stack.json", kScene}});
        db.build_scene("Stack");
        white = db.get<Currency>("white");
        black = db.get<Currency>("black");
        holder = h.world().find_first<ResourceHolder>();
        ASSERT_TRUE(white && black && holder);
        // The listeners are attached after the scene is built, so the list starts empty whatever
        // loading the authored contents may raise.
        holder->OnResourcesAdded.add([this](ResourcePack p) { events.push_back("added " + p.ToString()); });
        holder->OnResourcesRemoved.add([this](ResourcePack p) { events.push_back("removed " + p.ToString()); });
        holder->OnCurrentResourcesChanged.add([this](ResourceHolder*) { events.push_back("changed"); });
        holder->OnCurrentResourcesChangedAdding.add([this](ResourceHolder*) { events.push_back("adding"); });
    }
};

TEST_F(HolderTest, AuthoredPacksLoadAndAdditionStopsAtCapacity) {
    EXPECT_EQ(holder->CurrentResources().GetResourceCount(white), 5);
    EXPECT_EQ(holder->WantedResourcesToGive().size(), 1u);
    ResourcePack offer;
    offer.AddResources(white, 8);
    // Of the 8 offered only 5 fit beside the 5 already held. The event carries the amount taken,
    // not the amount offered.
    holder->AddResources(offer, true);
    EXPECT_EQ(holder->CurrentResources().GetResourceCount(white), 10);
    EXPECT_TRUE(holder->IsFull());
    EXPECT_TRUE(holder->IsFullWith(white));
    EXPECT_EQ(events, (std::vector<std::string>{"added White: 5", "changed", "adding"}));
}

TEST_F(HolderTest, AFullHolderStillReportsAnAdditionOfNothing) {
    // Writing to the pack directly bypasses the holder's events, so the list shows just what the
    // next call raises.
    holder->currentResources.AddResources(white, 5);
    holder->AddResource(white, true);
    EXPECT_EQ(events, (std::vector<std::string>{"added White: 0", "changed", "adding"}));
    events.clear();
    holder->AddResource(white, false);  // without visuals: only the change events
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "adding"}));
}

TEST_F(HolderTest, RemovalReportsWhatWasActuallyTaken) {
    Tarnwick::ForgewellFramework::ResourceQuantityPair pair(white, 7);
    // 7 are asked for and 5 are held, so 5 are taken and reported. A removal raises the general
    // change event but not the adding one.
    holder->RemoveResources(pair, true);
    EXPECT_EQ(holder->CurrentResources().GetResourceCount(white), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"removed White: 5", "changed"}));
}

TEST_F(HolderTest, FullMeansEqualTotalsNotAtLeast) {
    holder->currentResources.AddResources(white, 6);  // 11 of 10, only possible when authored
    // The totals are compared for equality, so 11 of 10 is not full, yet there is no room either.
    // Code that needs to know about room should ask CanFitAny.
    EXPECT_FALSE(holder->IsFull());
    EXPECT_FALSE(holder->CanFitAny(ResourcePack::Of(white, 1)));
}

TEST_F(HolderTest, WoolEventsFollowVisualChangesAndTradeTicks) {
    int gained = 0, removed = 0;
    ResourceHolderEvents::OnAnyWoolGained.add([&] { ++gained; });
    ResourceHolderEvents::OnAnyWoolRemoved.add([&] { ++removed; });
    h.step();  // the first frame subscribes

    ResourcePack both;
    both.AddResources(white, 1);
    both.AddResources(black, 1);
    // The authored capacity lists white alone. Without this the black unit would be turned away
    // and one kind, not two, would be gained.
    holder->maxCapacity.AddResources(black, 5);
    holder->AddResources(both, true);
    EXPECT_EQ(gained, 2);  // once per wool kind present
    holder->AddResources(both, false);
    EXPECT_EQ(gained, 2);  // no visuals, no wool event

    auto& other = h.world().create_object("Herder").add_component<ResourceHolder>();
    // The ticks are raised by hand, so no trader is needed. In the first the holder gives white,
    // which counts as a removal; in the second it receives black, which brings the gains from 2 to
    // 3.
    Tarnwick::ForgewellFramework::TradeTickInfo out(holder, &other, white);
    Tarnwick::ForgewellFramework::ResourceTrader::OnTick.raise(&out);
    Tarnwick::ForgewellFramework::TradeTickInfo in(&other, holder, black);
    Tarnwick::ForgewellFramework::ResourceTrader::OnTick.raise(&in);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(gained, 3);
}

TEST_F(HolderTest, BrokenPackInAFileNamesThePlace) {
    // The quantity is a string where a number belongs. Loading alone must reject it, before any
    // scene is built, and the error gives the full path down to that field.
    const char* bad = R"({"scene": "Bad", "objects": [{"components": [{"type": "Tarnwick.ForgewellFramework.ResourceHolder",
      "fields": {"maxCapacity": {"content": [{"resource": {"$asset": "white"}, "quantity": "ten"}]}}}]}]})";
    try {
        db.load_texts({{"bad.json", bad}});
        FAIL() << "accepted";
    } catch (const eng::DataError& e) {
        EXPECT_EQ(e.path(), "$.objects[0].components[0].fields.maxCapacity.content[0].quantity");
    }
}

}  // namespace
