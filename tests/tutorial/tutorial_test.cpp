// The step framework: start requests, advancing, persistence through the preference store, the
// visibility components and the pointing arrow.
#include "tutorial/tutorial.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "support/temp_folder.h"
#include "tutorial/step_behaviour.h"
#include "tutorial/step_visibility.h"
#include "tutorial/tutorial_pointing_arrow.h"

namespace {

using namespace Tarnwick::Tutorials;

struct TutorialTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    Tutorial* tutorial = nullptr;
    std::vector<Step*> steps;
    std::vector<std::string> events;

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        eng::prefs::delete_all();
    }
    void TearDown() override { eng::prefs::wait_until_written(); }

    // Four steps "S0".."S3"; `objects` are the scene's objects (step components refer to "s0".."s3").
    void Load(bool savePerStates, const std::string& objects = "", bool skipped = false) {
        std::vector<std::pair<std::string, std::string>> texts;
        texts.push_back(
            {"t.json",
             std::string(R"({"id": "tut", "type": "Tarnwick.Tutorials.Tutorial", "name": "T",
          "fields": {"savePerStates": )") +
                 (savePerStates ? "true" : "false") + R"(, "skipped": )" + (skipped ? "true" : "false") +
                 R"(, "steps": [{"$asset": "s0"}, {"$asset": "s1"}, {"$asset": "s2"}, {"$asset": "s3"}]}})"});
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            texts.push_back({"s" + n + ".json",
                             R"({"id": "s)" + n + R"(", "type": "Tarnwick.Tutorials.Step", "name": "S)" + n +
                                 R"(", "fields": {"tutorial": {"$asset": "tut"}, "progressCount": 2}})"});
        }
        texts.push_back({"scene.json", R"({"scene": "S", "objects": [)" + objects + "]}"});
        db.load_texts(texts);
        tutorial = db.get<Tutorial>("tut");
        steps.clear();
        for (int i = 0; i < 4; ++i)
            steps.push_back(db.get<Step>("s" + std::to_string(i)));
        tutorial->OnTutorialStarted.add([this] { events.push_back("started"); });
        tutorial->OnTutorialEnded.add([this] { events.push_back("ended"); });
        tutorial->OnTutorialSkipped.add([this] { events.push_back("skipped"); });
        tutorial->OnTutorialAdvanced.add([this](Tutorial*) { events.push_back("advanced"); });
        tutorial->OnTutorialStepChanged.add([this](Step* s) { events.push_back("changed " + s->name()); });
        for (Step* s : steps)
            s->OnEnd.add([this, s] { events.push_back("end " + s->name()); });
    }
    void Build() {
        db.build_scene("S");
        h.step();
    }
    static std::string StepComponents() {
        std::string out;
        for (int i = 0; i < 4; ++i)
            out +=
                std::string(i ? "," : "") + R"({"name": "Step)" + std::to_string(i) +
                R"(", "components": [{"type": "Tarnwick.Tutorials.StepBehaviour", "fields": {"step": {"$asset": "s)" +
                std::to_string(i) + R"("}}}]})";
        return out;
    }
};

TEST_F(TutorialTest, WithoutSavePerStatesEveryRunStartsAtTheFirstStep) {
    eng::prefs::set_int(Tutorial::TutorialDoneKey, 2);
    Load(false, StepComponents());
    Build();
    EXPECT_EQ(tutorial->Index(), 0);
    EXPECT_EQ(tutorial->CurrentStep(), steps[0]);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "changed S0"}));
}

TEST_F(TutorialTest, WithSavePerStatesARestartResumesAtTheStoredStepAndOtherStepsDoNothing) {
    eng::prefs::set_int(Tutorial::TutorialDoneKey, 2);
    std::vector<std::string> started;
    Step::OnAnyStepStarted.add([&](Step* s) { started.push_back(s->name()); });
    Load(true, StepComponents());
    Build();
    EXPECT_EQ(tutorial->Index(), 2);
    EXPECT_EQ(started, std::vector<std::string>{"S2"});
    EXPECT_EQ(events, (std::vector<std::string>{"started", "changed S2"}));
}

TEST_F(TutorialTest, ADoneTutorialIsSkippedByEveryStepComponent) {
    eng::prefs::set_int(Tutorial::TutorialDoneKey, 4);
    Load(true, StepComponents());
    Build();
    EXPECT_EQ(events, std::vector<std::string>(4, "skipped"));
    EXPECT_EQ(tutorial->Index(), 4);
}

TEST_F(TutorialTest, ASkippedTutorialIsMarkedDoneByTheFirstStepComponent) {
    Load(false, StepComponents(), /*skipped=*/true);
    Build();
    EXPECT_EQ(events, std::vector<std::string>(4, "skipped"));
    EXPECT_EQ(eng::prefs::get_int(Tutorial::TutorialDoneKey), 4);
}

TEST_F(TutorialTest, AStepWhoseStoredProgressIsCompleteAdvancesAsSoonAsItStarts) {
    eng::prefs::set_int("S1_Progress", 2);
    Load(true);
    steps[0]->WakeStep();
    steps[0]->Next();
    EXPECT_EQ(tutorial->CurrentStep(), steps[2]);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "changed S0", "end S0", "advanced", "changed S1",
                                                "end S1", "advanced", "changed S2"}));
}

TEST_F(TutorialTest, TheLastStepEndsAdvancesAndEndsTheTutorialThenTheFirstStepCountsAsCurrent) {
    eng::prefs::set_int(Tutorial::TutorialDoneKey, 3);
    Load(true);
    tutorial->AdvanceStep();
    EXPECT_EQ(events, (std::vector<std::string>{"end S3", "advanced", "ended"}));
    EXPECT_TRUE(tutorial->IsDone());
    EXPECT_EQ(tutorial->CurrentStep(), steps[0]);
    EXPECT_TRUE(steps[0]->IsActive());
}

TEST_F(TutorialTest, StepBehaviourNextLeavesACompletedStepAloneWhileStepNextAlwaysAdvances) {
    Load(true, StepComponents());
    Build();
    auto* first = h.world().find_by_name("Step0")->get_component<StepBehaviour>();
    auto* third = h.world().find_by_name("Step2")->get_component<StepBehaviour>();
    first->Next();
    EXPECT_EQ(tutorial->Index(), 1);
    first->Next();  // S0 is complete now
    EXPECT_EQ(tutorial->Index(), 1);
    third->Next();  // not reached yet: advances the current step
    EXPECT_EQ(tutorial->Index(), 2);
    steps[0]->Next();  // unconditional
    EXPECT_EQ(tutorial->Index(), 3);
}

TEST_F(TutorialTest, ProgressOfAStepNotCurrentIsStoredWithoutAdvancing) {
    Load(true, StepComponents());
    Build();
    steps[2]->SetProgress(5);
    EXPECT_EQ(eng::prefs::get_int("S2_Progress"), 5);
    EXPECT_EQ(tutorial->Index(), 0);
    steps[0]->SetProgress(1);
    EXPECT_EQ(tutorial->Index(), 0);
    steps[0]->SetProgress(2);  // reaches progressCount while current; S1 then S2 (complete) follow
    EXPECT_EQ(tutorial->Index(), 1);
    steps[1]->SetProgress(2);
    EXPECT_EQ(tutorial->Index(), 3);
}

TEST_F(TutorialTest, VisibilityFollowsTheCurrentStep) {
    Load(true, StepComponents() + R"(,
      {"name": "During1", "components": [{"type": "Tarnwick.Tutorials.ShowDuringStep", "fields": {"step": {"$asset": "s1"}}}]},
      {"name": "Kept1", "components": [{"type": "Tarnwick.Tutorials.ShowDuringStep", "fields": {"step": {"$asset": "s1"}, "existsAfterStep": true}}]},
      {"name": "Hidden1", "components": [{"type": "Tarnwick.Tutorials.HideDuringStep", "fields": {"step": {"$asset": "s1"}}}]},
      {"name": "Children1", "components": [{"type": "Tarnwick.Tutorials.ShowChildrenDuringStep", "fields": {"step": {"$asset": "s1"}}}],
       "children": [{"name": "Child"}]},
      {"name": "State", "components": [{"type": "Tarnwick.Tutorials.SetStateBasedOnStep", "fields": {
         "steps": [{"$asset": "s1"}, {"$asset": "s2"}], "existsDuringStep": true, "existsAfterTutorialEnded": true}}]},
      {"name": "After", "components": [{"type": "Tarnwick.Tutorials.ShowAfterTutorialEnded", "fields": {"tutorial": {"$asset": "tut"}}}],
       "children": [{"name": "Reward", "active": false}]})");
    db.build_scene("S");
    std::map<std::string, eng::SceneObject*> objects;
    for (const char* n : {"During1", "Kept1", "Hidden1", "Children1", "State", "After"})
        objects[n] = h.world().find_by_name(n);
    objects["Child"] = &objects["Children1"]->transform().children().front()->scene_object();
    objects["Reward"] = &objects["After"]->transform().children().front()->scene_object();
    h.step();
    auto active = [&](const char* n) { return objects.at(n)->active_self(); };
    struct Row {
        int index;
        bool during, kept, hidden, child, state, reward;
    };
    // After each advance: what shows.
    const Row rows[] = {{0, false, false, true, false, false, false},
                        {1, true, true, false, true, true, false},
                        {2, false, true, true, false, true, false},
                        {3, false, true, true, false, false, false},
                        {4, false, true, true, false, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE("index " + std::to_string(r.index));
        ASSERT_EQ(tutorial->Index(), r.index);
        h.step();
        EXPECT_EQ(active("During1"), r.during);
        EXPECT_EQ(active("Kept1"), r.kept);
        EXPECT_EQ(active("Hidden1"), r.hidden);
        EXPECT_TRUE(active("Children1"));
        EXPECT_EQ(active("Child"), r.child);
        EXPECT_EQ(active("State"), r.state);
        EXPECT_EQ(active("Reward"), r.reward);
        if (r.index < 4) tutorial->AdvanceStep();
    }
}

TEST_F(TutorialTest, ThePointingArrowHidesCloserThanItsThresholdAndFacesTheTargetFlat) {
    Load(true, R"({"name": "Pointer", "components": [{"type": "Tarnwick.Tutorials.TutorialPointingArrow",
        "fields": {"childArrow": {"$ref": "arrow"}}}], "children": [{"id": "arrow", "name": "Arrow"}]},
      {"id": "near", "name": "Near", "position": [2.9, 0, 0]}, {"id": "far", "name": "Far", "position": [0, 2, -3]})");
    db.build_scene("S");
    auto* pointer = h.world().find_first<TutorialPointingArrow>();
    eng::SceneObject* arrow = h.world().find_by_name("Arrow");
    h.step();
    EXPECT_FALSE(arrow->active_self());  // no target yet
    pointer->SetTarget(&h.world().find_by_name("Near")->transform());
    h.step();
    EXPECT_FALSE(arrow->active_self());
    pointer->SetTarget(&h.world().find_by_name("Far")->transform());
    h.step();
    EXPECT_TRUE(arrow->active_self());
    const glm::vec3 forward = pointer->transform().forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
    pointer->RemoveTarget();
    EXPECT_FALSE(arrow->active_self());
}

}  // namespace
