/*
 * Exercises an animation state machine on its own, with no scene or component around it. A test
 * builds a controller with machine(), keeps it in a local while an AnimatorRuntime runs over it,
 * sets parameters by name and calls advance with a step in seconds. One advance may take
 * transitions, play a clip and hand its events to the sink, so the tests compare the recorded
 * names with the state and clip time left at the end. The last test checks the controller's own
 * validation.
 */
#include "engine/anim/animator_runtime.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace eng::anim;

// idle (looping, "Blink" mid-clip) → pull on trigger "Pull"; pull (one pass: "Grab", "Release",
// "Expel" at its end) → idle at clip end; any state → rest while "Energy" < 0.
AnimatorController machine() {
    AnimatorController c;
    c.name = "machine";
    // Energy starts at 1, which keeps the any-state transition to rest closed until a test lowers
    // it below 0.
    c.parameters = {{"Pull", ParameterType::trigger},
                    {"On", ParameterType::boolean, true},
                    {"Energy", ParameterType::real, false, 1.0f},
                    {"Level", ParameterType::integer}};
    // Pull lists "Expel" first although it sits at the clip's end, so firing has to go by time,
    // while validate numbers the events as listed here.
    c.states = {
        {"idle", AnimationClip{1.0f, true, 1.0f, {{0.5f, "Blink"}}}},
        {"pull", AnimationClip{1.0f, false, 1.0f, {{1.0f, "Expel"}, {0.25f, "Grab"}, {0.75f, "Release"}}}},
        {"rest", AnimationClip{2.0f, true, 1.0f, {}}}};
    // Tests reach into this list by index, so its order matters: 1 is pull's exit and 3 the way
    // out of rest. An Energy of exactly 0 opens neither Energy transition.
    c.transitions = {
        {false, "idle", "pull", {{ConditionKind::trigger_set, "Pull"}}},
        {false, "pull", "idle", {{ConditionKind::at_clip_end}}},
        {true, "", "rest", {{ConditionKind::float_less, "Energy", true, 0.0f}}},
        {false, "rest", "idle", {{ConditionKind::float_greater, "Energy", true, 0.0f}}},
    };
    c.default_state = "idle";
    return c;
}

struct Recorder {
    std::vector<std::string> calls;
    // The sink points back at this recorder, which must outlive it.
    EventSink sink() {
        return [this](std::string_view op) { calls.emplace_back(op); };
    }
};

TEST(AnimatorRuntime, ClipEventFiresOncePerPassWhateverTheStep) {
    struct Case {
        float playback_speed;
        float dt;
        int steps;
        int blinks;
    };
    // Each case plays 4.2 clip seconds of the looping idle clip: passes at 0.5, 1.5, 2.5, 3.5.
    for (Case c : {Case{1.0f, 0.1f, 42, 4},
                   {2.0f, 0.1f, 21, 4},
                   {2.0f, 0.05f, 42, 4},
                   {1.0f, 4.2f, 1, 4},
                   {3.0f, 1.4f, 1, 4},
                   {1.0f, 0.5f, 8, 4}}) {
        AnimatorController controller = machine();
        AnimatorRuntime runtime(controller);
        runtime.set_playback_speed(c.playback_speed);
        Recorder rec;
        for (int i = 0; i < c.steps; ++i)
            runtime.advance(c.dt, rec.sink());
        EXPECT_EQ(rec.calls.size(), static_cast<std::size_t>(c.blinks))
            << "speed " << c.playback_speed << " dt " << c.dt << " steps " << c.steps;
        // 4.2 s leave 0.2 s after four passes of 1 s; the eight-step case ends on the wrap, which
        // reads as 0 and not 1.
        EXPECT_NEAR(runtime.clip_time(), c.steps == 8 ? 0.0f : 0.2f, 1e-3f);
    }
}

TEST(AnimatorRuntime, OneStepCrossingSeveralEventsFiresThemInTimeOrder) {
    AnimatorController controller = machine();
    AnimatorRuntime runtime(controller);
    runtime.set_trigger("Pull");
    Recorder rec;
    // The transition is taken before the step is spent, so all 0.8 s play in pull: 0.25 and 0.75
    // are crossed, 1.0 is not.
    runtime.advance(0.8f, rec.sink());
    EXPECT_TRUE(runtime.is_in_state("pull"));
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Grab", "Release"}));
}

TEST(AnimatorRuntime, TriggerIsConsumedByTheTransitionAndOtherwiseStaysSet) {
    AnimatorController controller = machine();
    AnimatorRuntime runtime(controller);
    EXPECT_TRUE(runtime.set_trigger("Pull"));
    runtime.advance(0.1f, nullptr);
    EXPECT_TRUE(runtime.is_in_state("pull"));
    EXPECT_FALSE(runtime.is_trigger_set("Pull"));

    // Set while pulling: no transition from pull tests it, so it waits for idle.
    runtime.set_trigger("Pull");
    runtime.advance(0.5f, nullptr);
    EXPECT_TRUE(runtime.is_trigger_set("Pull"));
    runtime.advance(0.5f, nullptr);  // pull ends → idle
    EXPECT_TRUE(runtime.is_in_state("idle"));
    // The previous call ended 0.1 s into idle with the trigger still set. The way back to pull
    // waits for the next advance, and a step of zero is enough to take it.
    runtime.advance(0.0f, nullptr);
    EXPECT_TRUE(runtime.is_in_state("pull"));
    EXPECT_FALSE(runtime.is_trigger_set("Pull"));

    runtime.reset_trigger("Pull");
    runtime.set_trigger("Pull");
    EXPECT_TRUE(runtime.reset_trigger("Pull"));
    EXPECT_FALSE(runtime.is_trigger_set("Pull"));
}

TEST(AnimatorRuntime, ClipEndFiresEndEventsThenTakesTheExitTransition) {
    AnimatorController controller = machine();
    AnimatorRuntime runtime(controller);
    runtime.set_trigger("Pull");
    // A zero step enters pull at clip time 0, so the next step starts at its beginning.
    runtime.advance(0.0f, nullptr);
    ASSERT_TRUE(runtime.is_in_state("pull"));

    Recorder rec;
    runtime.advance(1.7f, rec.sink());  // 1 s of pull, then 0.7 s of idle
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Grab", "Release", "Expel", "Blink"}));
    EXPECT_TRUE(runtime.is_in_state("idle"));
    EXPECT_NEAR(runtime.clip_time(), 0.7f, 1e-5f);

    // Without an exit transition a finished clip holds at its end and fires nothing more.
    controller.transitions.erase(controller.transitions.begin() + 1);
    // The erased entry was pull's exit. Five steps offer 2.5 s to a 1 s clip: the second reaches
    // the end and fires "Expel", the other three must add nothing.
    AnimatorRuntime held(controller);
    held.set_trigger("Pull");
    Recorder rec2;
    for (int i = 0; i < 5; ++i)
        held.advance(0.5f, rec2.sink());
    EXPECT_EQ(rec2.calls, (std::vector<std::string>{"Grab", "Release", "Expel"}));
    EXPECT_TRUE(held.is_in_state("pull"));
    EXPECT_EQ(held.normalized_time(), 1.0f);
}

TEST(AnimatorRuntime, AnyStateTransitionsGoFirstAndDoNotReenterTheirTarget) {
    AnimatorController controller = machine();
    AnimatorRuntime runtime(controller);
    runtime.set_float("Energy", -1.0f);
    runtime.set_trigger("Pull");
    // Both the pull and the rest transitions are open here. Rest wins although it is listed later,
    // and "Pull" stays set because the transition that consumes it was not taken.
    runtime.advance(0.5f, nullptr);
    EXPECT_TRUE(runtime.is_in_state("rest"));
    EXPECT_TRUE(runtime.is_trigger_set("Pull"));
    runtime.advance(0.5f, nullptr);
    EXPECT_NEAR(runtime.clip_time(), 1.0f, 1e-6f);  // not restarted
    runtime.set_float("Energy", 2.0f);
    runtime.advance(0.0f, nullptr);
    EXPECT_TRUE(runtime.is_in_state("idle"));
}

TEST(AnimatorRuntime, ParametersAreFoundByNameTypeAndHash) {
    AnimatorController controller = machine();
    AnimatorRuntime runtime(controller);
    EXPECT_TRUE(runtime.get_bool("On"));
    EXPECT_EQ(runtime.get_float("Energy"), 1.0f);
    EXPECT_TRUE(runtime.has_parameter("Level"));
    EXPECT_TRUE(runtime.has_parameter(name_hash("Pull")));
    EXPECT_FALSE(runtime.has_parameter("pull"));
    EXPECT_FALSE(runtime.has_parameter(name_hash("pull")));
    EXPECT_FALSE(runtime.set_bool("Pull", true));  // a trigger, not a bool
    EXPECT_FALSE(runtime.set_int("Missing", 3));
    EXPECT_TRUE(runtime.set_int("Level", 3));
    EXPECT_EQ(runtime.get_int("Level"), 3);
    runtime.reset();
    EXPECT_EQ(runtime.get_int("Level"), 0);
}

TEST(AnimatorController, ValidateNamesEveryProblem) {
    AnimatorController c = machine();
    EXPECT_TRUE(c.validate().empty());
    // Five faults are planted at once because validate collects problems instead of stopping at
    // the first. The length of -1 alone yields four lines, since no event time fits [0, -1].
    c.states[1].clip.length = -1.0f;
    c.transitions[0].to = "pul";
    c.transitions[1].conditions.push_back({ConditionKind::trigger_set, "Pul"});
    c.transitions[3].conditions[0].parameter = "On";
    c.default_state = "sleep";
    std::vector<std::string> problems = c.validate();
    std::vector<std::string> expected{
        "state \"pull\": clip length -1 is negative or not a number",
        "state \"pull\": event 0 (\"Expel\") at time 1 lies outside the clip [0, -1]",
        "state \"pull\": event 1 (\"Grab\") at time 0.25 lies outside the clip [0, -1]",
        "state \"pull\": event 2 (\"Release\") at time 0.75 lies outside the clip [0, -1]",
        "default state \"sleep\" is not a state",
        "transition 0 (idle -> pul): unknown state \"pul\"",
        "transition 1 (pull -> idle): unknown parameter \"Pul\"",
        "transition 3 (rest -> idle): condition float_greater needs a float parameter, \"On\" is a bool",
    };
    EXPECT_EQ(problems, expected);

    // The runtime of a refused controller still runs without touching what is broken.
    AnimatorRuntime runtime(c);
    // With no state called "sleep" the run is in idle, the first one listed, and the trigger
    // cannot lead to the missing "pul".
    runtime.set_trigger("Pull");
    runtime.advance(1.0f, nullptr);
    EXPECT_TRUE(runtime.is_in_state("idle"));
}

}  // namespace
