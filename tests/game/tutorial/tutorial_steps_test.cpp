// The farm's step components, registers, arrows and first-customer pieces, each driven by the game
// event it listens to.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/consumer_spawner.h"
#include "economy/coin_spawner.h"
#include "economy/currency.h"
#include "economy/tile_buyer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/fx/line_renderer.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "foundation/hacker_helper.h"
#include "game/farm_hacks.h"
#include "game/player_control_changer.h"
#include "game/spline_queue.h"
#include "game/tutorial/first_customer.h"
#include "game/tutorial/step_registers.h"
#include "game/tutorial/tutorial_arrows.h"
#include "game/tutorial/tutorial_steps.h"
#include "resources/resource_holder.h"
#include "support/temp_folder.h"
#include "tutorial/tutorial.h"

namespace {

using namespace Tarnwick;
using ForgewellFramework::ResourceHolder;
using Tutorials::Step;
using Tutorials::Tutorial;

// A tutorial of five steps "s0".."s4" (no step components unless the scene has them), a wool kind
// and the scene's `objects`.
struct GameSteps : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    // Declared after the harness because it binds to that world, and so destroyed before it.
    eng::AssetDatabase db{h.world()};
    Tutorial* tutorial = nullptr;
    std::vector<Step*> steps;

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        // Saved progress decides where a tutorial starts, so anything left by another test is
        // cleared first.
        eng::prefs::delete_all();
    }
    // Lets pending preference writes finish before the fixture's data folder is destroyed.
    void TearDown() override { eng::prefs::wait_until_written(); }

    // Builds the assets and scene with the tutorial standing at `index`. `objects` is pasted
    // between the brackets of a JSON array, so it is one or more objects separated by commas. Call
    // it once per test: `steps` is appended to and not cleared.
    void Load(const std::string& objects, int index = 0) {
        // Written before the assets are loaded, so the tutorial finds this progress when it
        // starts.
        eng::prefs::set_int(Tutorial::TutorialDoneKey, index);
        std::vector<std::pair<std::string, std::string>> texts{
            {"wool.json", R"({"id": "wool", "type": "Tarnwick.Bank.Currency", "name": "Wool"})"},
            {"t.json",
             R"({"id": "tut", "type": "Tarnwick.Tutorials.Tutorial", "name": "T", "fields": {"savePerStates": true,
               "steps": [{"$asset": "s0"}, {"$asset": "s1"}, {"$asset": "s2"}, {"$asset": "s3"}, {"$asset": "s4"}]}})"}};
        // Each step points back at the tutorial that lists it, so a step can advance its owner;
        // the references are resolved by id across these texts.
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i);
            texts.push_back({"s" + n + ".json", R"({"id": "s)" + n +
                                                    R"(", "type": "Tarnwick.Tutorials.Step", "name": "GS)" +
                                                    n + R"(", "fields": {"tutorial": {"$asset": "tut"}}})"});
        }
        texts.push_back({"scene.json", R"({"scene": "S", "objects": [)" + objects + "]}"});
        db.load_texts(texts);
        tutorial = db.get<Tutorial>("tut");
        for (int i = 0; i < 5; ++i)
            steps.push_back(db.get<Step>("s" + std::to_string(i)));
        db.build_scene("S");
        // One frame runs the components' start-up, so they are listening before a test raises its
        // first event.
        h.step();
    }
    // Returns the JSON of one object carrying one step component. StepObject("ExpandFarmStep", 3)
    // yields an object of that name whose component refers to step s3. `fields` is added straight
    // after the step reference, so it must begin with a comma.
    static std::string StepObject(const char* type, int step, const std::string& fields = "") {
        return std::string(R"({"name": ")") + type +
               R"(", "components": [{"type": "Tarnwick.Woldkeep.Tutorial.)" + type +
               R"(", "fields": {"step": {"$asset": "s)" + std::to_string(step) + "\"}" + fields + "}}]}";
    }
};

TEST_F(GameSteps, TheSheepStepCountsOnlyEntriesDuringItAndCompletesOnTheEighth) {
    Load(StepObject("TakeSheepToShaveStep", 1), 0);
    // The tutorial is still on s0 while the component belongs to s1, so these three must not
    // count. If they did, the step would complete on the fifth entry below instead of the eighth.
    for (int i = 0; i < 3; ++i)
        Woldkeep::SplineQueue::OnAnyUnitEntered.raise(nullptr);  // before the step
    steps[0]->Next();
    for (int i = 0; i < 7; ++i)
        Woldkeep::SplineQueue::OnAnyUnitEntered.raise(nullptr);
    EXPECT_EQ(tutorial->Index(), 1) << "7 entries counted";
    Woldkeep::SplineQueue::OnAnyUnitEntered.raise(nullptr);
    EXPECT_EQ(tutorial->Index(), 2);
    // The tutorial now stands on s2, so an entry that still reached the finished step could
    // wrongly push it to 3.
    Woldkeep::SplineQueue::OnAnyUnitEntered.raise(nullptr);
    EXPECT_EQ(tutorial->Index(), 2) << "a ninth entry is not another completion";
}

TEST_F(GameSteps, TheWoolStepCompletesWhenTheHerderHoldsExactlyItsQuantity) {
    // Two parts work together: the step component waits for the target quantity, and the component
    // on the herder reports each change of its holder. The capacity of 12 leaves room to go past
    // the five that are needed.
    Load(StepObject("CollectWoolStep", 0, R"(, "targetResource": {"$asset": "wool"})") + R"(,
      {"id": "herder", "name": "Herder", "tag": "Player", "components": [
        {"type": "Tarnwick.ForgewellFramework.ResourceHolder", "fields": {"maxCapacity": {"content": [{"resource": {"$asset": "wool"}, "quantity": 12}]},
          "wantedResourcesToReceive": [{"$asset": "wool"}]}},
        {"type": "Tarnwick.Woldkeep.SendEventOnHolderChanged", "fields": {"holder": {"$ref": "herder", "component": "Tarnwick.ForgewellFramework.ResourceHolder"}}}]})");
    auto* herder = h.world().find_first<ResourceHolder>();
    const eng::Ref<Bank::Currency> wool(db.get<Bank::Currency>("wool"));
    // Four single additions stay below the quantity; the fifth, made separately, is the one that
    // completes the step.
    for (int i = 0; i < 4; ++i)
        herder->AddResource(wool, false);
    EXPECT_EQ(tutorial->Index(), 0);
    herder->AddResource(wool, false);  // 5
    EXPECT_EQ(tutorial->Index(), 1);
}

TEST_F(GameSteps, SixWoolDoNotCompleteTheWoolStepAndFiveOnTheWayDownDo) {
    Load(StepObject("CollectWoolStep", 1, R"(, "targetResource": {"$asset": "wool"})") + R"(,
      {"id": "herder", "name": "Herder", "tag": "Player", "components": [
        {"type": "Tarnwick.ForgewellFramework.ResourceHolder", "fields": {"maxCapacity": {"content": [{"resource": {"$asset": "wool"}, "quantity": 12}]},
          "wantedResourcesToReceive": [{"$asset": "wool"}]}},
        {"type": "Tarnwick.Woldkeep.SendEventOnHolderChanged", "fields": {"holder": {"$ref": "herder", "component": "Tarnwick.ForgewellFramework.ResourceHolder"}}}]})",
         1);
    auto* herder = h.world().find_first<ResourceHolder>();
    const eng::Ref<Bank::Currency> wool(db.get<Bank::Currency>("wool"));
    // Adding six as one pack takes the holder from 0 to 6 without the step seeing 5, so a test for
    // "at least five" would complete here and the exact one does not.
    herder->AddResources(ForgewellFramework::ResourcePack::Of(wool, 6), false);
    EXPECT_EQ(tutorial->Index(), 1);
    // Dropping from 6 to 5 is a change like any other, so the step completes on the way down too.
    herder->RemoveResource(wool, false);
    EXPECT_EQ(tutorial->Index(), 2);
}

TEST_F(GameSteps, ATileBoughtEarlyJumpsForwardUntilTheExpansionStepIsComplete) {
    // Progress starts at 1 while the component belongs to s3, so two other steps come before its
    // own.
    Load(StepObject("ExpandFarmStep", 3), 1);
    ForgewellFramework::TileBuyer::OnAnyTileBought.raise(nullptr);
    // One purchase completes s1, s2 and s3 in a row and leaves the tutorial on s4; it does not
    // stop at the expansion step itself.
    EXPECT_EQ(tutorial->Index(), 4);
    ForgewellFramework::TileBuyer::OnAnyTileBought.raise(nullptr);
    EXPECT_EQ(tutorial->Index(), 4) << "a complete step does nothing";
}

TEST_F(GameSteps, TheSellRegisterAdvancesOnTheFirstCustomerServedOnly) {
    // One register serves two steps: a served customer completes s2 and collected coins complete
    // s3. Progress starts at s2, so the selling half is current.
    Load(R"({"name": "Registers", "components": [{"type": "Tarnwick.Woldkeep.SellWoolStepRegister",
        "fields": {"sellWoolStep": {"$asset": "s2"}, "collectCoinsStep": {"$asset": "s3"}}}]})",
         2);
    ForgewellFramework::ConsumerSpawner::OnConsumerFull.raise(nullptr);
    EXPECT_EQ(tutorial->Index(), 3);
    EXPECT_TRUE(h.log().contains("Consumer Full", eng::log::Level::info));
    // With s2 complete, another served customer must not complete s3 in its place.
    ForgewellFramework::ConsumerSpawner::OnConsumerFull.raise(nullptr);
    EXPECT_EQ(tutorial->Index(), 3);
    Woldkeep::CoinSpawner::OnAllCoinsGrabbed.raise();
    // The second raise comes when s4 is current; it must not advance a step the register does not
    // own.
    Woldkeep::CoinSpawner::OnAllCoinsGrabbed.raise();
    EXPECT_EQ(tutorial->Index(), 4);
}

TEST_F(GameSteps, TheCameraLooksAtTheFirstCustomerOnlyThenHandsTheViewBack) {
    // The camera starts at priority 1 and looks for 2 seconds; the two customers stand in
    // different places so they can be told apart as targets.
    Load(R"({"id": "cam", "name": "CustomerCamera", "position": [0, 5, 0], "components": [
        {"type": "Engine.Camera.VirtualCamera", "fields": {"priority": 1}},
        {"type": "Tarnwick.Woldkeep.ClientFocusedCamera", "fields": {"duration": 2}}]},
      {"name": "First", "position": [4, 0, 6]}, {"name": "Second", "position": [-9, 0, 1]})");
    int finished = 0;
    Woldkeep::ClientFocusedCamera::OnFinishedLookingAtClient.add([&] { ++finished; });
    auto* cam = h.world().find_first<eng::camera::VirtualCamera>();
    eng::SceneObject* first = h.world().find_by_name("First");
    ForgewellFramework::ConsumerSpawner::OnConsumerSpawned.raise(first);
    // Raised at once after the first, while the camera is still looking, and must not replace its
    // target.
    ForgewellFramework::ConsumerSpawner::OnConsumerSpawned.raise(h.world().find_by_name("Second"));
    // Raised by 10 from the 1 set above for as long as it looks, and put back to 1 afterwards.
    EXPECT_EQ(cam->priority, 11);
    EXPECT_EQ(cam->follow.get(), first);
    EXPECT_EQ(cam->look_at.get(), first);
    // Checked at 1.9 s and again at 2.1 s, either side of the 2-second duration.
    h.run_seconds(1.9);
    EXPECT_EQ(finished, 0);
    h.run_seconds(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(cam->priority, 1);
    // Only the priority is handed back; the camera keeps its last target.
    EXPECT_EQ(cam->follow.get(), first);
}

TEST_F(GameSteps, ADogArrowShowsOnlyWhileTheDogIsControlled) {
    // The listener sits on the parent and refers to the arrow below it. The nesting is Arrow,
    // Holder, then Base and Visual, and the lookup further down depends on that order.
    Load(R"({"name": "DogArrow", "components": [{"type": "Tarnwick.Woldkeep.TutorialPointingArrowListener",
        "fields": {"isPlayerArrow": true, "playerType": "dog", "childArrow": {"$ref": "arrow"}}}],
       "children": [{"id": "arrow", "name": "Arrow", "children": [{"name": "Holder", "children": [{"name": "Base"}, {"name": "Visual"}]}]}]})");
    // The visuals: the second child of the first child of the (hidden, target-less) arrow.
    eng::Transform& arrow = *h.world().find_by_name("DogArrow")->transform().children().front();
    eng::SceneObject* visual = &arrow.children().front()->children()[1]->scene_object();
    // Stops the test if the nesting changes, since the checks below would otherwise look at the
    // wrong object.
    ASSERT_EQ(visual->name(), "Visual");
    // The focus goes to the human first, so the later activation can only come from the change to
    // the dog.
    Woldkeep::PlayerControlChanger::OnFocusChangedToHuman.raise();
    EXPECT_FALSE(visual->active_self());
    Woldkeep::PlayerControlChanger::OnFocusChangedToDog.raise();
    EXPECT_TRUE(visual->active_self());
}

TEST_F(GameSteps, APathArrowFollowsItsOverrideTargetEveryFrame) {
    // The line begins with a length of 2 and points in local space, so a length of 6 below shows
    // that the arrow has rewritten it.
    Load(R"({"id": "path", "name": "Path", "components": [
        {"type": "Engine.Fx.LineRenderer", "fields": {"positions": [[0, 0, 0], [0, 0, 2]], "useWorldSpace": false}},
        {"type": "Tarnwick.Woldkeep.PathArrow", "fields": {"lineRenderer": {"$ref": "path", "component": "Engine.Fx.LineRenderer"},
          "overrideTarget": {"$ref": "goal"}, "origin": {"$ref": "walker"}}}]},
      {"id": "goal", "name": "Goal", "position": [0, 0, 10]}, {"id": "walker", "name": "Walker", "position": [0, 0, 4]})");
    auto* line = h.world().find_first<eng::fx::LineRenderer>();
    eng::SceneObject* goal = h.world().find_by_name("Goal");
    h.step();
    // From the walker at z 4 to the goal at z 10 is 6 units.
    EXPECT_NEAR(line->world_length(), 6.0f, 1e-3f);
    // Now level with the walker and 8 units to its side, so both length and direction change; one
    // frame must be enough to follow.
    goal->transform().set_position({8, 0, 4});
    h.step();
    EXPECT_NEAR(line->world_length(), 8.0f, 1e-3f);
    std::vector<glm::vec3> points;
    // World-space points are needed for the comparison because the line stores local ones. The
    // last point is the goal's end.
    line->world_points(points);
    EXPECT_NEAR(points.back().x, 8.0f, 1e-3f);
    EXPECT_NEAR(points.back().z, 4.0f, 1e-3f);
}

TEST_F(GameSteps, TheSkipCheatFinishesTheFarmsTutorial) {
    // GoToDogStep is the current step when the cheat runs, so its listener is active and can be
    // tried again after the skip.
    Load(StepObject("GoToDogStep", 1) + R"(,
      {"name": "DevTools", "components": [{"type": "Tarnwick.Woldkeep.FarmHacks", "fields": {"tutorial": {"$asset": "tut"}}}]})",
         1);
    int skipped = 0;
    tutorial->OnTutorialSkipped.add([&] { ++skipped; });
    Hacks::HackerHelper::OnMustHack.raise(Hacks::Hack::SkipTutorial);
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(tutorial->IsDone());
    // Progress is saved as the number of completed steps, so 5 of 5 means finished, also for the
    // next start.
    EXPECT_EQ(eng::prefs::get_int(Tutorial::TutorialDoneKey), 5);
    // This is the event the step listens to; with the tutorial done, it must not move the index
    // past the end.
    Woldkeep::PlayerControlChanger::OnFocusChangedToDog.raise();
    EXPECT_EQ(tutorial->Index(), 5) << "a step of a finished tutorial does not advance it";
}

TEST(FirstCustomer, TheOrderBecomesThreeOnlyWhileItsStepIsNotComplete) {
    test_support::TempFolder dir;
    eng::set_persistent_data_path(dir.path());
    // With two steps, progress 0 leaves s1 incomplete and progress 2 means both are done. At 0 the
    // current step is s0, so the order is already changed before s1 is reached.
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        // Both rounds share one data folder, so the progress saved by the first must go before the
        // second sets its own.
        eng::prefs::delete_all();
        // A new world and database each round, so no tutorial or customer from the first round is
        // found in the second.
        eng::testing::Harness local;
        eng::AssetDatabase localDb{local.world()};
        eng::prefs::set_int(Tutorial::TutorialDoneKey, index);
        localDb.load_texts(
            {{"wool.json", R"({"id": "wool", "type": "Tarnwick.Bank.Currency", "name": "Wool"})"},
             {"t.json",
              R"({"id": "tut", "type": "Tarnwick.Tutorials.Tutorial", "name": "T", "fields": {"savePerStates": true,
               "steps": [{"$asset": "s0"}, {"$asset": "s1"}]}})"},
             {"s0.json",
              R"({"id": "s0", "type": "Tarnwick.Tutorials.Step", "name": "HS0", "fields": {"tutorial": {"$asset": "tut"}}})"},
             {"s1.json",
              R"({"id": "s1", "type": "Tarnwick.Tutorials.Step", "name": "HS1", "fields": {"tutorial": {"$asset": "tut"}}})"},
             {"scene.json",
              R"({"scene": "S", "objects": [{"id": "customer", "name": "Customer", "components": [
               {"type": "Tarnwick.ForgewellFramework.ResourceHolder", "fields": {"maxCapacity": {"content": [{"resource": {"$asset": "wool"}, "quantity": 7}]}}},
               {"type": "Tarnwick.Woldkeep.ConsumerHolderModifier", "fields": {"step": {"$asset": "s1"},
                 "holder": {"$ref": "customer", "component": "Tarnwick.ForgewellFramework.ResourceHolder"}}}]}]})"}});
        localDb.build_scene("S");
        // The modifier acts during start-up, so one frame is stepped before the capacity is read.
        local.step();
        auto* holder = local.world().find_first<ResourceHolder>();
        // The customer is authored with an order of 7: an incomplete step cuts it to 3, and a
        // complete one leaves it as it is.
        EXPECT_EQ(holder->MaxCapacity().Pairs().front()->quantity, index == 0 ? 3 : 7);
    }
    // There is no fixture to do this here, so the pending writes are awaited before `dir` goes out
    // of scope.
    eng::prefs::wait_until_written();
}

}  // namespace
