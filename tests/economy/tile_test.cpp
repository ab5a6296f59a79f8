/*
 * Runs a small farm of tiles and one buy pad to show how a tile's state changes, what a purchase
 * does to its neighbours and what the save brings back. A test builds the farm with Start, acts
 * through the pad or on a tile directly, then checks CurrentState and the visible look, as the two
 * are separate things. Quit followed by another Start plays the restart, so tiles are looked up by
 * name again after it.
 */
#include "economy/tile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/buy_fixture.h"
#include "economy/tile_buyer.h"
#include "persistence/save.h"

namespace {

using Tarnwick::ForgewellFramework::Tile;
using Tarnwick::ForgewellFramework::TileBuyer;
using Tarnwick::ForgewellFramework::TileState;

// A tile with its three looks as children and the tiles it opens.
std::string TileObject(const std::string& id, float z, const char* state, const std::string& next) {
    // The look ids are the tile's id plus a letter, so T1 gives T1b, T1a and T1u and the
    // references stay unique in a farm of several tiles. `next` is pasted unchanged into the
    // array: references separated by commas, or nothing for a tile without neighbours.
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "children": [{"id": ")" + id + R"(b", "name": "Built"}, {"id": ")" + id +
           R"(a", "name": "Available"}, {"id": ")" + id + R"(u", "name": "Unavailable"}],
       "components": [{"type": "Tarnwick.ForgewellFramework.Tile", "fields": {
         "built": {"$ref": ")" + id + R"(b"}, "available": {"$ref": ")" + id + R"(a"},
         "unavailable": {"$ref": ")" + id + R"(u"}, "configuredState": ")" + state + R"(",
         "nextTiles": [)" + next + "]}}]}";
}

std::string Farm() {
    // T1 leads to one neighbour in each state, so a single purchase shows which of them react.
    return TileObject("T1", 0, "Available", R"({"$ref": "T2"}, {"$ref": "T3"}, {"$ref": "T4"})") + ",\n" +
           TileObject("T2", 10, "Unavailable", "") + ",\n" + TileObject("T3", 20, "Built", "") + ",\n" +
           TileObject("T4", 30, "Available", "") + ",\n" +
           buy_test::Pad("Pad", 0, "Tarnwick.ForgewellFramework.TileBuyer",
                         R"(, "defaultCost": 5, "tile": {"$ref": "T1"}, "shouldPlayAnimation": true)");
}

struct TileTest : buy_test::BuyTest {
    Tile* T(const char* name) { return run->h.world().find_by_name(name)->get_component<Tile>(); }
    // Which looks are active, as "b", "a" or "u" (several when the looks disagree).
    std::string Look(const char* name) {
        std::string s;
        // Or-ing 0x20 makes an ASCII capital small: 'B' (0x42) becomes 'b' (0x62). With two looks
        // active the result would be "ba", with none it is empty.
        for (const char* look : {"Built", "Available", "Unavailable"})
            if (T(name)->transform().find_child(look)->scene_object().active_self()) s += static_cast<char>(look[0] | 0x20);
        return s;
    }
};

TEST_F(TileTest, BuyingATileBuildsItAndOpensOnlyUnavailableNeighboursAcrossARestart) {
    Start(20, buy_test::BurstVisual(1, 0), Farm());
    EXPECT_EQ(Look("T1"), "a");
    EXPECT_EQ(Look("T2"), "u");
    EXPECT_EQ(Look("T3"), "b");
    std::vector<std::string> events;
    Tile::OnTileBuilt.add([&](Tile* t) { events.push_back("built " + t->scene_object().name()); });
    TileBuyer::OnAnyTileBought.add([&](Tile* t) { events.push_back("bought " + t->scene_object().name()); });

    auto* pad = PadOf<TileBuyer>("Pad");
    Enter(pad);
    run->h.step();
    EXPECT_EQ(Coins(), 15);
    // The comparison covers order and number: the tile reports itself built before the pad reports
    // the sale, each once.
    EXPECT_EQ(events, (std::vector<std::string>{"built T1", "bought T1"}));
    EXPECT_EQ(T("T1")->CurrentState(), TileState::Built);
    EXPECT_EQ(T("T2")->CurrentState(), TileState::Available);
    EXPECT_EQ(T("T3")->CurrentState(), TileState::Built);  // a built neighbour stays built
    EXPECT_EQ(T("T4")->CurrentState(), TileState::Available);
    EXPECT_EQ(Look("T1"), "b");
    EXPECT_EQ(Look("T2"), "a");
    Quit();

    Start(0, buy_test::BurstVisual(1, 0), Farm());
    // Nobody enters the pad in this run, so "b" and "a" have to come from the save; the configured
    // states would show T1 as "a" and T2 as "u".
    EXPECT_EQ(Look("T1"), "b");
    EXPECT_EQ(Look("T2"), "a");
    EXPECT_EQ(Look("T3"), "b");
    EXPECT_EQ(Look("T4"), "a");
}

TEST_F(TileTest, AStoredStateThatIsNoTileStateIsRepairedFromTheFarmAround) {
    Start(20, buy_test::BurstVisual(1, 0), Farm());
    Enter(PadOf<TileBuyer>("Pad"));
    run->h.step();  // T1 built; T2 opened
    auto key = [&](const char* name) { return T(name)->currentState->Key; };
    const std::string t1 = key("T1"), t2 = key("T2"), t4 = key("T4");
    Quit();
    RewriteSave({{t1, "abc"}, {t2, ""}, {t4, "7"}});

    Start(0, buy_test::BurstVisual(1, 0), Farm());
    EXPECT_EQ(T("T1")->CurrentState(), TileState::Built);      // its pad was paid
    EXPECT_EQ(T("T2")->CurrentState(), TileState::Available);  // the built T1 leads to it
    // Two things agree on this answer: T4 is configured as Available, and the built T1 leads to
    // it.
    EXPECT_EQ(T("T4")->CurrentState(), TileState::Available);
    EXPECT_EQ(Look("T1"), "b");
    EXPECT_EQ(Look("T2"), "a");
    EXPECT_TRUE(run->h.log().contains("\"abc\" under \"" + t1 + "\" is not a tile state; it is now Built",
                                      eng::log::Level::warning));
    EXPECT_TRUE(run->h.log().contains("under \"" + t2 + "\" is not a tile state; it is now Available",
                                      eng::log::Level::warning));
    EXPECT_EQ(Tarnwick::SaveSystem::Save::GetString(t1), "2");  // written back: said once
}

TEST_F(TileTest, WritingTheSameStateDoesNothingAndStatesCycle) {
    Start(0, buy_test::BurstVisual(1, 0), Farm());
    int built = 0;
    Tile::OnTileBuilt.add([&](Tile*) { ++built; });
    Tile* t3 = T("T3");
    // T3 is configured as Built, so this write changes nothing. The cycle below then leaves Built
    // and comes back to it once, which accounts for the single event.
    t3->SetCurrentState(TileState::Built);
    EXPECT_EQ(built, 0);
    const std::vector<TileState> cycle = {TileState::Unavailable, TileState::Available, TileState::Built};
    for (TileState expected : cycle) {
        t3->CycleStates();
        EXPECT_EQ(t3->CurrentState(), expected);
    }
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Look("T3"), "b");
}

}  // namespace
