/*
 * Runs the Animator component inside a stepped world, from JSON text to a method call on a
 * neighbouring component. The controller and the scene are loaded into an AssetDatabase,
 * build_scene creates the object, and stepping the harness plays the clips; a clip event then
 * calls the method of that name on components of the same object. Other tests feed in controllers
 * that must be refused, or attach one built in code to an animator that started without any.
 */
#include "engine/anim/animator.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator_controller_asset.h"
#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/testing/harness.h"

namespace atest {
// Receives the machine's clip events by name.
class Counter : public eng::Component {
public:
    int expels = 0;
    void Expel() { ++expels; }
};
// Sits on the same object without the operation: skipped silently.
class Bystander : public eng::Component {};
}  // namespace atest

// The quoted names are what scene files use as a component's "type", so they must match the
// strings in kScene.
WK_COMPONENT(atest::Counter, "AnimTest.Counter") {}
WK_COMPONENT(atest::Bystander, "AnimTest.Bystander") {}
// Makes the method callable by its name, which is how the clip event's "operation" finds it.
WK_EXPOSE(atest::Counter, Expel);

namespace {

// Idle loops; "Pull" plays a 1 s pull once, calling "Expel" at 0.5 s, then goes back to idle.
std::string controller(const std::string& pull_target = "Pull") {
    return R"({"id": "machine", "type": "AnimatorController", "name": "Machine", "fields": {"controller": {
      "parameters": [{"name": "Pull", "type": "trigger"}, {"name": "On", "type": "bool", "defaultBool": true}],
      "defaultState": "Idle",
      "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}},
                 {"name": "Pull", "clip": {"length": 1, "events": [{"time": 0.5, "operation": "Expel"}]}}],
      "transitions": [
        {"from": "Idle", "to": ")" + pull_target + R"(", "conditions": [{"kind": "trigger_set", "parameter": "Pull"}]},
        {"from": "Pull", "to": "Idle", "conditions": [{"kind": "at_clip_end"}]}]}}})";
}

// The "$asset" reference uses the controller's id, "machine", not its name. The bystander comes
// before the counter, so the event has to get past a component without the operation.
const char* kScene = R"({"scene": "Shed", "objects": [{"name": "Machine", "components": [
    {"type": "Animator", "fields": {"controller": {"$asset": "machine"}}},
    {"type": "AnimTest.Bystander"}, {"type": "AnimTest.Counter"}]}]})";

// A step is 0.05 s. The database is built on the harness's world, so it is declared after it and
// destroyed before it.
struct Animators : ::testing::Test {
    eng::testing::Harness h{0.05};
    eng::AssetDatabase db{h.world()};
};

TEST_F(Animators, ClipEventFiresOncePerPassAtDoubledSpeedThroughTheComponent) {
    db.load_texts({{"machine.json", controller()}, {"shed.json", kScene}});
    db.build_scene("Shed");
    eng::SceneObject& machine = *h.world().find_by_name("Machine");
    auto& animator = *machine.get_component<eng::anim::Animator>();
    auto& counter = *machine.get_component<atest::Counter>();
    ASSERT_TRUE(animator.has_controller());
    EXPECT_TRUE(animator.has_parameter("Pull"));
    EXPECT_TRUE(animator.has_parameter(eng::anim::name_hash("On")));
    EXPECT_FALSE(animator.has_parameter("Push"));
    EXPECT_TRUE(animator.get_bool("On"));

    animator.set_speed(2.0f);
    for (int pull = 1; pull <= 3; ++pull) {
        ASSERT_TRUE(animator.set_trigger("Pull"));
        // 12 × 0.05 s × 2 gives 1.2 clip seconds: 1 s of pull, crossing the event at 0.5 once,
        // then 0.2 s of idle.
        h.step(12);  // 0.6 s at speed 2: the whole 1 s pull, back in idle
        EXPECT_EQ(counter.expels, pull);
        EXPECT_TRUE(animator.is_in_state("Idle"));
    }
    EXPECT_FALSE(animator.set_trigger("Push"));
    EXPECT_TRUE(h.log().contains("no trigger parameter 'Push'"));

    // A disabled animator does not play; enabled again it starts over with default values.
    animator.set_bool("On", false);
    // Left enabled, the animator would play this pull within the 20 steps and bring the count to
    // 4.
    animator.set_trigger("Pull");
    animator.set_enabled(false);
    h.step(20);
    EXPECT_EQ(counter.expels, 3);
    animator.set_enabled(true);
    // No step has run since enabling, so the reset happens in set_enabled itself, and the trigger
    // was cleared rather than consumed by a transition.
    EXPECT_TRUE(animator.get_bool("On"));
    EXPECT_FALSE(animator.is_trigger_set("Pull"));
}

TEST_F(Animators, BrokenControllerFilesAreRefusedWithFileAndPath) {
    struct Case {
        std::string text;
        const char* path;
        const char* problem;
    };
    std::string twice = controller();  // two states named "Pull"
    // Overwrites the 14 characters of "name": "Idle" and keeps the clip that follows. References
    // to "Idle" now dangle too, but the duplicate name is the problem reported, at the second of
    // the two states.
    twice.replace(twice.find(R"("name": "Idle", "clip")"), 14, R"("name": "Pull")");
    const Case cases[] = {
        {controller("Nowhere"), "$.fields.controller.transitions[0].to", "unknown state \"Nowhere\""},
        {twice, "$.fields.controller.states[1].name", "state \"Pull\" is declared twice"},
        {R"({"id": "machine", "type": "AnimatorController", "name": "M", "fields": {"controller": {
            "states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 2, "operation": "X"}]}}]}}})",
         "$.fields.controller.states[0].clip.events[0].time", "lies outside the clip"},
        {R"({"id": "machine", "type": "AnimatorController", "name": "M", "fields": {"controller": {
            "states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"kind": "bool_equals", "parameter": "Go"}]}]}}})",
         "$.fields.controller.transitions[0].conditions[0].parameter", "unknown parameter \"Go\""},
        {R"({"id": "machine", "type": "AnimatorController", "name": "M", "fields": {"controller": {
            "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"kind": "sometimes"}]}]}}})",
         "$.fields.controller.transitions[0].conditions[0].kind", "unknown value 'sometimes'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            db.load_texts({{"machine.json", c.text}});
            ADD_FAILURE() << "accepted";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.file(), "machine.json");
            EXPECT_EQ(e.path(), c.path);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        }
        // A refused file leaves no asset behind, which also lets the next case load the same id
        // into the same database.
        EXPECT_EQ(db.find("machine"), nullptr);
    }
}

TEST_F(Animators, WithoutAControllerSettersRefuseWithAWarning) {
    auto& animator = h.world().create_object("Bare").add_component<eng::anim::Animator>();
    EXPECT_FALSE(animator.has_controller());
    EXPECT_FALSE(animator.set_bool("Walk", true));
    EXPECT_TRUE(h.log().contains("'Bare': cannot set bool 'Walk' without a controller"));
    h.step(3);

    auto& asset = db.create<eng::anim::AnimatorControllerAsset>("walk", "Walk");
    eng::anim::AnimatorController model;
    model.parameters = {{"Walk", eng::anim::ParameterType::boolean}};
    // The model names no default state, and its one state becomes the current one.
    model.states = {{"Stand", {}}};
    asset.set_controller(model);
    animator.set_controller(&asset);
    // Attaching the controller takes effect at once: the setter works without a step in between.
    EXPECT_TRUE(animator.set_bool("Walk", true));
    EXPECT_EQ(animator.current_state_name(), "Stand");
}

}  // namespace
