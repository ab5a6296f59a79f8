// The default farm as a player meets it: the game's own content folder, a new save. The wiring
// that lives only in data (the dog's bark, the layers of the treadmill, a sheep's fleece growing
// back, the machine's pull time) is checked here, where a data edit that breaks it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "economy/coin_collected_on_ui.h"
#include "economy/coin_spawner.h"
#include "economy/currency_ui_2d_explosion.h"
#include "economy/currency_ui_flying_coins.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/platform/static_registry.h"
#include "engine/testing/harness.h"
#include "economy/buyable.h"
#include "engine/render/renderer.h"
#include "game/dog_bark.h"
#include "game/locked_sell_point_caption.h"
#include "game/sheep_machine.h"
#include "resources/resource_holder.h"
#include "resources/resource_pack.h"
#include "engine/ui/text_label.h"
#include "support/temp_folder.h"

namespace {

using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourcePack;
using Tarnwick::Woldkeep::DogBark;
using Tarnwick::Woldkeep::SheepMachine;

// Builds the farm from the shipped content folder for each test, with saves going to a temporary
// folder, and steps it one frame. The tests then move objects, change levels or remove resources,
// let simulated time pass and read the state back. Statics are reset and the data path is set
// before anything loads, because the scene may read both while it is built.
struct DefaultFarm : ::testing::Test {
    void SetUp() override {
        eng::static_registry::reset_all();
        eng::set_persistent_data_path(folder.path());
        db.load_folder(WK_CONTENT_DIR);
        db.install_scene_loader();
        db.build_scene("Farm");
        h.step();
    }
    void TearDown() override {
        h.shutdown();
        // Preferences may still be on their way to disk here. The wait has to come before the
        // folder member is destroyed, which happens right after TearDown.
        eng::prefs::wait_until_written();
    }
    // Throws instead of returning null, so callers can chain on the result. A name missing from
    // the content fails the test with that name in the message.
    eng::SceneObject& Named(const char* name) {
        eng::SceneObject* o = h.world().find_by_name(name);
        if (o == nullptr) throw std::runtime_error(std::string("no object named ") + name);
        return *o;
    }
    // Only the position is copied, then 0.2 s pass so the farm can react to the new place.
    // SecondsToClear counts that same 0.2 s for each sheep, so the two numbers must change
    // together.
    void PutAt(const char* name, const char* where) {
        Named(name).transform().set_position(Named(where).transform().position());
        h.run_seconds(0.2);
    }

    test_support::TempFolder folder;
    eng::testing::Harness h;
    // Declared after h because it is built from h's world. Members are destroyed in reverse order,
    // so the database goes first and the folder last.
    eng::AssetDatabase db{h.world()};
};

TEST_F(DefaultFarm, TheDogBarksWhileItRuns) {
    int barks = 0;
    DogBark::OnDogBarked.add([&] { ++barks; });
    auto* animator = Named("Dog").get_component<eng::anim::Animator>();
    ASSERT_NE(animator, nullptr);
    h.run_seconds(2);
    EXPECT_EQ(barks, 0);  // sitting by its kennel it is quiet
    animator->set_bool("Walk", true);
    // 3.2 s hold two full cycles of 1.5 s and 0.2 s of a third, too little for a third bark.
    h.run_seconds(3.2);
    EXPECT_EQ(barks, 2);  // one bark per run cycle of 1.5 s
}

TEST_F(DefaultFarm, OnlyTheHerderTakesTheTreadmill) {
    auto* machine = Named("SheepMachine").get_component<SheepMachine>();
    // The dog goes first, while the treadmill is free. The herder's turn on the same spot then
    // proves that the place does notice someone, so the dog's result is not just a missed contact.
    PutAt("Dog", "Treadmill");
    EXPECT_FALSE(machine->woldkeepOnTheTreadmill) << "the dog took the treadmill";
    PutAt("Herder", "Treadmill");
    EXPECT_TRUE(machine->woldkeepOnTheTreadmill) << "the herder on the treadmill was not noticed";
}

TEST_F(DefaultFarm, AShornFleeceShowsAndGrowsBack) {
    eng::SceneObject& sheep = Named("SheepWhite-01");
    auto* fleece = sheep.get_component<ResourceHolder>();
    eng::SceneObject& full = sheep.transform().find_child("Fleece")->scene_object();
    eng::SceneObject& shorn = sheep.transform().find_child("Shorn")->scene_object();
    ASSERT_EQ(fleece->CurrentResources().GetTotalResourceCount(), 1);
    EXPECT_TRUE(full.active_self());
    EXPECT_FALSE(shorn.active_self());

    // Passing the holder's own contents empties it, whatever the content data put there.
    fleece->RemoveResources(fleece->CurrentResources(), false);  // what shearing does
    h.run_seconds(1);
    EXPECT_EQ(fleece->CurrentResources().GetTotalResourceCount(), 0);
    EXPECT_FALSE(full.active_self());
    EXPECT_TRUE(shorn.active_self());

    // With the second already run this makes 22 s since the shearing, 2 s past the regrowth time.
    h.run_seconds(21);  // the regrowth takes 20 s at the first level
    EXPECT_EQ(fleece->CurrentResources().GetTotalResourceCount(), 1);
    EXPECT_TRUE(full.active_self());
    EXPECT_FALSE(shorn.active_self());
}

// Sheep waiting at the machine's intake with a charged machine: the seconds until the machine has
// thrown all of them out again.
double SecondsToClear(DefaultFarm& farm, SheepMachine& machine, std::initializer_list<const char*> sheep) {
    ResourceHolder& energy = *machine.energyHolder;
    // Every call brings its own 30 units, so the second timing is not starved by what the first
    // one used.
    energy.AddResources(ResourcePack::Of(machine.energyCurrency, 30), false);
    int expelled = 0;
    // Subscribed before the first sheep is placed, since PutAt already lets time run and a sheep
    // could come out meanwhile.
    auto counting = SheepMachine::OnMachineExpelSheep.add([&] { ++expelled; });
    double seconds = 0;
    for (const char* name : sheep)
        farm.PutAt(name, "MachineIntake"), seconds += 0.2;
    // Time advances in steps of 0.1 s, which is also the precision of the result. The 60 s limit
    // ends the loop if a sheep never comes out; a result that long fails both expectations of the
    // caller.
    while (expelled < static_cast<int>(sheep.size()) && seconds < 60)
        farm.h.run_seconds(0.1), seconds += 0.1;
    // The listener refers to the local counter, so it must be gone before this function returns
    // and the next call runs the machine again.
    SheepMachine::OnMachineExpelSheep.remove(counting);
    return seconds;
}

TEST_F(DefaultFarm, TheMachinesFirstSpeedLevelClearsWaitingSheepSooner) {
    auto& machine = *Named("SheepMachine").get_component<SheepMachine>();
    const double atFirst =
        SecondsToClear(*this, machine, {"SheepWhite-01", "SheepWhite-02", "SheepWhite-03"});
    // Set once the first three sheep are out, so the second batch is timed wholly at the new
    // level. It uses three other sheep, as the first ones have already been through the machine.
    machine.SetMachineSpeedForLevel(1);
    const double faster = SecondsToClear(*this, machine, {"SheepWhite-04", "SheepWhite-05", "SheepWhite-06"});
    EXPECT_NEAR(atFirst, 3 * 8.0, 1.0);  // one sheep every 8 s at x1
    // With about 24 s for the first batch, the second has to finish in under about 20 s.
    EXPECT_LT(faster, atFirst / 1.2) << "the first level does not speed up the pull";
}

TEST_F(DefaultFarm, CollectedCoinsFlyToTheCounterWhoseBadgeShowsThemAsTheyArrive) {
    using namespace Tarnwick::ForgewellFramework::CoinUI;
    auto* pile = Named("CoinPile").get_component<Tarnwick::Woldkeep::CoinSpawner>();
    auto* stream = CurrencyUIFlyingCoins::Instance();
    auto* badge = Named("CoinCollected").get_component<CoinCollectedOnUI>();
    ASSERT_NE(pile, nullptr);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(badge, nullptr);
    int credited = 0, arrived = 0;
    // Credits are summed by amount while arrivals are counted one by one, so the total is right
    // whether the pile credits its coins singly or together.
    pile->OnCoinCredited.add([&](int n, glm::vec3) { credited += n; });
    CurrencyUIFlyingCoins::OnCoinArrived.add([&] { ++arrived; });
    pile->ConsumerPay(nullptr, 4, &Named("CustomerSpot").transform());
    h.run_seconds(3);
    // Payment alone must not show the badge; the coins wait until the herder comes to the pile.
    EXPECT_FALSE(badge->Showing());
    PutAt("Herder", "CoinPile");
    int mostInFlight = 0;
    // Stepped frame by frame because coins in flight are gone again by the end. The loop stops at
    // the fourth arrival, while the badge should still be up, and gives up after 90 frames.
    for (int i = 0; i < 90 && arrived < 4; ++i) {
        h.step();
        mostInFlight = std::max(mostInFlight, stream->CoinsInFlight());
    }
    EXPECT_EQ(credited, 4);
    EXPECT_GT(mostInFlight, 0) << "no coin flew to the counter";
    EXPECT_EQ(arrived, 4);
    EXPECT_TRUE(badge->Showing());
    EXPECT_EQ(badge->valueText->text, "+4");
    EXPECT_GT(CurrencyUI2DExplosion::Instance()->SpritesInFlight(), 0) << "an emptied pile bursts its haul";
    h.run_seconds(3);
    EXPECT_FALSE(badge->Showing());
    EXPECT_EQ(stream->CoinsInFlight(), 0);
}

// The machine's look follows its speed level: the level the converter works at, kept by the machine.
TEST_F(DefaultFarm, TheMachineChangesItsLookWithItsSpeedLevel) {
    auto* machine = Named("SheepMachine").get_component<SheepMachine>();
    // Gives a look's name only when the holder has exactly one child, so an old look left beside
    // the new one fails the comparison too.
    const auto look = [&]() -> std::string {
        eng::SceneObject* holder = h.world().find_by_name("UpgradeableVisual");
        if (holder == nullptr || holder->transform().child_count() != 1) return "none or several";
        return holder->transform().child(0).scene_object().name();
    };
    h.step();
    EXPECT_EQ(look(), "MachineLook0(Clone)");
    machine->SetMachineSpeedForLevel(2);
    h.step();
    EXPECT_EQ(look(), "MachineLook2(Clone)");
    machine->SetMachineSpeedForLevel(5);
    h.step();
    EXPECT_EQ(look(), "MachineLook3(Clone)") << "past the last look the last one stays";
}

// A locked sell point says which pad opens it and what that pad still costs.
TEST_F(DefaultFarm, ALockedSellPointNamesTheFieldThatOpensItAndItsPrice) {
    h.step(2);
    std::vector<Tarnwick::Woldkeep::LockedSellPointCaption*> captions;
    h.world().find_all(captions);
    // Asserted, because with no captions the loop below would pass without checking anything.
    ASSERT_EQ(captions.size(), 2u);  // a new farm shows both stalls locked
    for (auto* caption : captions) {
        const std::string shown = caption->scene_object().get_component<eng::render::Renderer>()->label;
        // True only if the text starts with "black": the search is limited to position 0. The
        // stall is told by its label, so the order of the captions does not matter.
        if (shown.rfind("black", 0) == 0) {
            EXPECT_EQ(shown, "black wool: buy the black field, 25 coins");
            caption->pad->SetCost(7);  // part paid
            h.step(1);
            // Read again from the renderer, since shown is a copy made before the cost changed.
            EXPECT_EQ(caption->scene_object().get_component<eng::render::Renderer>()->label,
                      "black wool: buy the black field, 7 coins");
        } else {
            EXPECT_EQ(shown, "purple wool: buy the purple field, 40 coins");
        }
    }
}

}  // namespace
