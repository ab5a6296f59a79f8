/*
 * Drives input actions through simulated devices and checks which phases they raise, in what order
 * and with what values. The pattern is to build an asset from a small JSON document, attach a
 * Recorder, enable the actions, change a device and call frame(), then compare the recorded
 * events. The touch tests share a fixture and cover drags, disabling, and callbacks that alter the
 * action while it is being raised. The remaining tests cover key and stick composites and keys
 * that are already held when an action is enabled.
 */
#include "engine/input/input_action.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/input/devices.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_system.h"
#include "engine/input/on_screen_control.h"
#include "engine/platform/log.h"

namespace {

using eng::input::ActionPhase;
using eng::input::CallbackContext;
using eng::input::InputAction;
using eng::input::InputActionAsset;
using eng::input::Key;

// Carries the device changes made so far into the actions. Callbacks for those changes run inside
// this call, so a test can inspect the recorder as soon as it returns.
void frame() {
    eng::input::begin_frame();
    eng::input::InputSystem::update();
}

/// Records every phase of the actions it watches as "Action:phase".
struct Recorder {
    std::vector<std::string> events;
    // Runs parallel to events: the entry at an index is the value read while the event at that
    // index was being raised.
    std::vector<glm::vec2> values;

    // The callbacks hold a pointer to this recorder, so it must not be moved after watching; a
    // copy would stay empty while the events kept going to the original.
    void watch(InputAction& action) {
        for (ActionPhase phase : {ActionPhase::started, ActionPhase::performed, ActionPhase::canceled}) {
            action.add_callback(phase, [this](const CallbackContext& c) {
                events.push_back(
                    fmt::format("{}:{}", c.action().name(), eng::input::action_phase_name(c.phase())));
                // Read inside the callback because the action's value can change with the next
                // frame; a canceled event records zero here.
                values.push_back(c.read_value_vec2());
            });
        }
    }
    // Hands over the events and leaves both lists empty, so the next check sees only what came
    // after. Values are thrown away, so they have to be inspected before calling this.
    std::vector<std::string> take() {
        values.clear();
        return std::exchange(events, {});
    }
};

using Events = std::vector<std::string>;

constexpr const char* touch_actions = R"json({
  "name": "Touch",
  "maps": [{
    "name": "Touch",
    "actions": [
      {"name": "Contact", "type": "Button", "expectedControlType": "Button", "initialStateCheck": true},
      {"name": "Position", "type": "Value", "expectedControlType": "Vector2"},
      {"name": "Delta", "type": "Value", "expectedControlType": "Vector2"}
    ],
    "bindings": [
      {"path": "<Touchscreen>/primaryTouch/press", "action": "Contact"},
      {"path": "<Touchscreen>/primaryTouch/position", "action": "Position"},
      {"path": "<Touchscreen>/primaryTouch/delta", "action": "Delta"}
    ]
  }]
})json";

// Watches contact and delta but not position, which is read directly where a test needs it. The
// action pointers refer to objects reached through the asset, so they are usable only as long as
// it exists.
class TouchActions : public testing::Test {
  protected:
    void SetUp() override {
        asset = InputActionAsset::from_json(touch_actions);
        contact = &asset->get_action("Touch/Contact");
        position = &asset->get_action("Position");
        delta = &asset->get_action("Delta");
        rec.watch(*contact);
        rec.watch(*delta);
        // Enabling comes last, so that the recorder is already attached when the first phase can
        // be raised.
        asset->enable();
    }

    std::unique_ptr<InputActionAsset> asset;
    InputAction* contact = nullptr;
    InputAction* position = nullptr;
    InputAction* delta = nullptr;
    Recorder rec;
};

TEST_F(TouchActions, TouchDrag_StartsContactPerformsDeltaEachMoveAndCancelsOnRelease) {
    // Starts at a value no touch here can produce, so the check below also fails if the callback
    // never ran.
    glm::vec2 position_at_start(-1.0f);
    contact->add_callback(ActionPhase::started,
                          [&](const CallbackContext&) { position_at_start = position->read_value_vec2(); });

    eng::input::touchscreen().begin_touch(1, {100, 100});
    frame();
    // Touching down is not movement: the delta stays zero and raises nothing in this frame.
    EXPECT_EQ(rec.take(), (Events{"Contact:started", "Contact:performed"}));
    EXPECT_EQ(position_at_start, glm::vec2(100, 100)) << "the position is this frame's inside the callback";

    // Two frames of the same movement each perform the delta, with that frame's movement.
    for (glm::vec2 p : {glm::vec2(110, 100), glm::vec2(120, 100)}) {
        eng::input::touchscreen().move_touch(1, p);
        frame();
        // Stops the test before back() is called on an empty vector.
        ASSERT_FALSE(rec.events.empty());
        // Only the last event is compared because the first move raises Delta:started before
        // Delta:performed, while the second raises performed alone.
        EXPECT_EQ(rec.events.back(), "Delta:performed");
        EXPECT_EQ(rec.values.back(), glm::vec2(10, 0));
        // Emptying the recorder makes the next pass look at its own frame; otherwise the event of
        // the first move could satisfy the check for the second.
        rec.take();
    }
    EXPECT_EQ(position->read_value_vec2(), glm::vec2(120, 100));

    frame();  // the finger rests: its delta returns to zero
    EXPECT_EQ(rec.take(), (Events{"Delta:canceled"}));

    eng::input::touchscreen().end_touch(1, {120, 100});
    frame();
    EXPECT_EQ(rec.take(), (Events{"Contact:canceled"}));
    // Unlike the delta, the position does not fall back to zero on release but keeps the last
    // point.
    EXPECT_EQ(position->read_value_vec2(), glm::vec2(120, 100));
}

TEST_F(TouchActions, MouseDragDrivesTheSameTouchActions) {
    eng::input::mouse().move_to({10, 20});
    eng::input::mouse().press(eng::input::MouseButton::left);
    // Moving to (10, 20) and pressing happen in the same frame, and that jump raises no delta;
    // only the later move of 5 to the right does.
    frame();
    eng::input::mouse().move_to({15, 20});
    frame();
    eng::input::mouse().release(eng::input::MouseButton::left);
    frame();
    // Within a frame events follow the order of the actions in the document, so in the last frame
    // Contact is canceled before Delta, which ends because the mouse did not move.
    EXPECT_EQ(rec.events, (Events{"Contact:started", "Contact:performed", "Delta:started", "Delta:performed",
                                  "Contact:canceled", "Delta:canceled"}));
}

TEST_F(TouchActions, DisabledActionRaisesNothingAndReadsZero) {
    contact->disable();
    eng::input::touchscreen().begin_touch(1, {100, 100});
    frame();
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FALSE(contact->read_value_bool());
    // Disabling one action leaves the others in the asset running.
    EXPECT_EQ(position->read_value_vec2(), glm::vec2(100, 100));
}

TEST_F(TouchActions, DisablingAnActionInProgressCancelsIt) {
    eng::input::touchscreen().begin_touch(1, {100, 100});
    frame();
    rec.take();
    // The cancel is raised by disable() itself, with no frame in between. Delta was not in
    // progress, so it raises nothing.
    asset->disable();
    EXPECT_EQ(rec.take(), (Events{"Contact:canceled"}));
    EXPECT_EQ(contact->phase(), ActionPhase::disabled);
    EXPECT_FALSE(asset->enabled());
}

TEST_F(TouchActions, CallbackMayRemoveItselfAndOthersDuringDispatch) {
    int self_calls = 0;
    int other_calls = 0;
    int added_calls = 0;
    // Both tokens are captured by reference, since they receive their real values only after the
    // lambda has been created.
    eng::input::CallbackToken self = 0;
    eng::input::CallbackToken other = 0;
    self = contact->add_callback(ActionPhase::started, [&](const CallbackContext&) {
        ++self_calls;
        EXPECT_TRUE(contact->remove_callback(self));
        EXPECT_TRUE(contact->remove_callback(other));
        contact->add_callback(ActionPhase::started, [&](const CallbackContext&) { ++added_calls; });
    });
    other = contact->add_callback(ActionPhase::started, [&](const CallbackContext&) { ++other_calls; });

    // On the first touch the callback removes itself and the other one and adds a third; on the
    // second touch only that third one is left to run. This gives the counts 1, 0 and 1.
    for (int i = 0; i < 2; ++i) {
        eng::input::touchscreen().begin_touch(1, {1, 1});
        frame();
        eng::input::touchscreen().end_touch(1, {1, 1});
        frame();
    }
    EXPECT_EQ(self_calls, 1);
    EXPECT_EQ(other_calls, 0) << "removed before its turn in the same raise";
    EXPECT_EQ(added_calls, 1) << "added during a raise, called from the next one";
    // Removing a token that is already gone reports false.
    EXPECT_FALSE(contact->remove_callback(self));
}

TEST_F(TouchActions, DisablingInStartedCallbackSkipsPerformedAndDisposeSilencesAsset) {
    eng::input::CallbackToken once = 0;
    once = contact->add_callback(ActionPhase::started, [&](const CallbackContext&) {
        // Without this, the started phase raised after enabling again below would disable the
        // action a second time.
        contact->remove_callback(once);
        contact->disable();
    });
    eng::input::touchscreen().begin_touch(1, {1, 1});
    frame();
    // The recorder was attached first, so it sees started before the action is disabled; the
    // cancel then takes the place of performed.
    EXPECT_EQ(rec.take(), (Events{"Contact:started", "Contact:canceled"}));

    // The finger is still down, and initialStateCheck makes Contact start anew from that held
    // state in the next frame.
    contact->enable();
    delta->add_callback(ActionPhase::performed, [&](const CallbackContext&) { asset->dispose(); });
    eng::input::touchscreen().move_touch(1, {5, 1});
    frame();
    EXPECT_TRUE(asset->disposed());
    // Both actions are in progress when dispose() runs, yet no canceled event follows, unlike with
    // disable().
    EXPECT_EQ(rec.take(),
              (Events{"Contact:started", "Contact:performed", "Delta:started", "Delta:performed"}));

    // Enabling after dispose has no effect: the release raises nothing and enabled() stays false.
    asset->enable();
    eng::input::touchscreen().end_touch(1, {5, 1});
    frame();
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FALSE(asset->enabled());
}

// Most parts name no action and belong to the composite before them, so the order of the bindings
// matters. Stick has parts for left and right only.
constexpr const char* movement_actions = R"json({
  "maps": [{
    "name": "Default",
    "actions": [
      {"name": "Normalized", "type": "Button"},
      {"name": "Digital", "type": "Button"},
      {"name": "Analog", "type": "Button"},
      {"name": "Stick", "type": "Value"}
    ],
    "bindings": [
      {"name": "WASD", "path": "2DVector", "action": "Normalized", "isComposite": true},
      {"name": "up", "path": "<Keyboard>/w", "action": "Normalized", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/d", "action": "Normalized", "isPartOfComposite": true},
      {"name": "WASD", "path": "2DVector(mode=1)", "action": "Digital", "isComposite": true},
      {"name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/d", "isPartOfComposite": true},
      {"name": "Keys", "path": "2DVector(mode=2)", "action": "Analog", "isComposite": true},
      {"name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/d", "isPartOfComposite": true},
      {"name": "Stick", "path": "2DVector(mode=2)", "action": "Stick", "isComposite": true},
      {"name": "left", "path": "<Joystick>/stick/left", "isPartOfComposite": true},
      {"name": "right", "path": "<Joystick>/stick/right", "isPartOfComposite": true}
    ]
  }]
})json";

TEST(CompositeActions, TwoKeysGiveLengthOneNormalisedAndOneOneOtherwise) {
    auto asset = InputActionAsset::from_json(movement_actions, "movement");
    asset->enable();
    eng::input::keyboard().press(Key::w);
    eng::input::keyboard().press(Key::d);
    frame();
    // About 0.7071, the component of a diagonal of length 1, since 0.5 + 0.5 = 1.
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* action;
        glm::vec2 expected;
    };
    for (const Case& c : {Case{"Normalized", {r, r}}, Case{"Digital", {1, 1}}, Case{"Analog", {1, 1}}}) {
        const glm::vec2 v = asset->get_action(c.action).read_value_vec2();
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f) << c.action;
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f) << c.action;
    }
    // Reading a vec2 action as a float gives the vector's length, 1, and not one of its components
    // of 0.707.
    EXPECT_NEAR(asset->get_action("Normalized").read_value_float(), 1.0f, 1e-6f);
}

TEST(CompositeActions, ButtonTypedCompositePerformsOnChangesAndCancelsToZero) {
    auto asset = InputActionAsset::from_json(movement_actions, "movement");
    InputAction& movement = asset->get_action("Normalized");
    Recorder rec;
    rec.watch(movement);
    movement.enable();

    eng::input::keyboard().press(Key::w);
    frame();
    eng::input::keyboard().press(Key::d);
    frame();
    frame();  // no change: nothing
    eng::input::keyboard().release(Key::w);
    eng::input::keyboard().release(Key::d);
    frame();
    // The first key starts and performs with (0, 1), the second performs again with the diagonal,
    // and releasing both in one frame cancels once. Hence values[2] is the diagonal and values[3]
    // is zero.
    EXPECT_EQ(rec.events, (Events{"Normalized:started", "Normalized:performed", "Normalized:performed",
                                  "Normalized:canceled"}));
    ASSERT_EQ(rec.values.size(), 4u);
    EXPECT_NEAR(glm::length(rec.values[2]), 1.0f, 1e-6f);
    EXPECT_EQ(rec.values[3], glm::vec2(0, 0));
    EXPECT_EQ(movement.read_value_vec2(), glm::vec2(0, 0));
}

TEST(CompositeActions, AnalogModePassesStickFractionsThrough) {
    auto asset = InputActionAsset::from_json(movement_actions, "movement");
    asset->enable();
    EXPECT_TRUE(eng::input::send_value_to_control(eng::input::default_stick_path, {-0.25f, 0.9f}));
    frame();
    // The vertical 0.9 is lost because Stick has no up or down part; the horizontal fraction
    // arrives unrounded.
    EXPECT_EQ(asset->get_action("Stick").read_value_vec2(), glm::vec2(-0.25f, 0.0f));
    EXPECT_EQ(asset->get_action("Normalized").read_value_vec2(), glm::vec2(0, 0));

    // The capture must exist before the call whose error it is to catch. An unknown control path
    // returns false and logs the path.
    eng::log::Capture log;
    EXPECT_FALSE(eng::input::send_value_to_control("<Joystick>/hat", {1, 0}));
    EXPECT_TRUE(log.contains("<Joystick>/hat", eng::log::Level::error));
}

TEST(ButtonActions, KeyHeldAtEnableCountsOnlyWithInitialStateCheck) {
    constexpr const char* doc = R"json({"maps": [{"name": "M",
        "actions": [{"name": "Checked", "type": "Button", "initialStateCheck": true},
                    {"name": "Unchecked", "type": "Button"}],
        "bindings": [{"path": "<Keyboard>/space", "action": "Checked"},
                     {"path": "<Keyboard>/space", "action": "Unchecked"}]}]})json";
    eng::input::keyboard().press(Key::space);
    // This frame makes the key count as held before the asset exists, so enabling sees no new
    // press.
    frame();
    auto asset = InputActionAsset::from_json(doc, "buttons");
    Recorder rec;
    rec.watch(asset->get_action("Checked"));
    rec.watch(asset->get_action("Unchecked"));
    asset->enable();
    frame();
    EXPECT_EQ(rec.take(), (Events{"Checked:started", "Checked:performed"}));

    eng::input::keyboard().release(Key::space);
    frame();
    eng::input::keyboard().press(Key::space);
    frame();
    // Unchecked has no cancel here because it never started; only the fresh press, after a
    // release, starts it.
    EXPECT_EQ(rec.take(), (Events{"Checked:canceled", "Checked:started", "Checked:performed",
                                  "Unchecked:started", "Unchecked:performed"}));
}

}  // namespace
