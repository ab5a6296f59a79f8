/*
 * Builds small scenes from JSON text, steps them by hand and checks how characters' walk animation
 * follows the joystick, a change of position or the speed of a body. The input-driven cases share
 * one fixture that holds pointers into the built world and a list of event names, so a test can
 * check both the animator's state and the order in which listeners ran. Input or a direct call is
 * made first, the world is then stepped, and the Walk flag, playback speed, height or rotation is
 * read afterwards. The remaining cases build their own scenes on the plain character fixture.
 */
#include "characters/character_visual_by_input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "characters/animator_parameter_setter.h"
#include "characters/axis_input_receiver.h"
#include "characters/character_control.h"
#include "characters/character_movement.h"
#include "characters/character_scene.h"
#include "characters/character_visual_by_position.h"
#include "characters/character_visuals.h"
#include "characters/player_character_controller.h"
#include "engine/anim/animator.h"
#include "engine/event/method_registry.h"
#include "engine/input/devices.h"
#include "engine/math/rotation.h"
#include "engine/physics/body.h"

namespace {

namespace fw = Tarnwick::ForgewellFramework;
using test_support::CharacterScene;

// The pair is a file name and its text; scenes refer to the asset by its id, walk-controller. The
// Walk flag moves the machine in both directions, true from Idle to Walk and false back again, so
// the flag alone decides the state. The visuals under test must therefore write this exact
// parameter name.
const std::pair<std::string, std::string> kWalkController{
    "walk-controller.json", R"({"id": "walk-controller", "type": "AnimatorController", "name": "Walker",
      "fields": {"controller": {"parameters": [{"name": "Walk", "type": "bool"}], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}, {"name": "Walk", "clip": {"length": 1, "loop": true}}],
        "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"kind": "bool_equals", "parameter": "Walk", "boolValue": true}]},
                        {"from": "Walk", "to": "Idle", "conditions": [{"kind": "bool_equals", "parameter": "Walk", "boolValue": false}]}]}}})"};

// The herder with an animator and the visual driven by the joystick.
const char* kVisualHerder = R"({"id": "herder", "name": "Herder", "components": [
    {"type": "Body", "fields": {"use_gravity": false, "freeze_y": true}},
    {"type": "Animator", "fields": {"controller": {"$asset": "walk-controller"}}},
    {"type": "Tarnwick.ForgewellFramework.CharacterMovement"},
    {"type": "Tarnwick.ForgewellFramework.CharacterControl", "fields": {"variation": {"$asset": "herder-variation"}}},
    {"type": "Tarnwick.ForgewellFramework.CharacterVisualByInput", "fields": {
        "characterControl": {"$ref": "herder", "component": "Tarnwick.ForgewellFramework.CharacterControl"},
        "rb": {"$ref": "herder", "component": "Body"},
        "animator": {"$ref": "herder", "component": "Animator"},
        "characterMovement": {"$ref": "herder", "component": "Tarnwick.ForgewellFramework.CharacterMovement"}}}]})";

// The three pointers are borrowed from the harness world and are valid only until it shuts down.
// The event list belongs to the fixture and must outlive the world, because disabling the visual
// at shutdown can still call the listeners.
struct VisualTest : CharacterScene {
    fw::CharacterVisualByInput* visual = nullptr;
    eng::anim::Animator* animator = nullptr;
    fw::CharacterMovement* movement = nullptr;
    std::vector<std::string> events;

    // Start and stop are events of the class, while onStoppedWalking belongs to this one visual.
    // Giving each listener its own text lets a test check how often each was raised and that the
    // class event comes before the instance event.
    void SetUp() override {
        Build(kVisualHerder, {kWalkController});
        auto* herder = h.world().find_by_name("Herder");
        visual = herder->get_component<fw::CharacterVisualByInput>();
        animator = herder->get_component<eng::anim::Animator>();
        movement = herder->get_component<fw::CharacterMovement>();
        fw::CharacterVisualByInput::OnPlayerCharacterStartWalking.add([this] { events.push_back("start"); });
        fw::CharacterVisualByInput::OnPlayerCharacterStopWalking.add([this] { events.push_back("stop"); });
        visual->onStoppedWalking.add_listener([this] { events.push_back("stopped walking"); });
    }
    // The listeners write into this fixture: end the world (which disables the visual) first.
    void TearDown() override { h.shutdown(); }
    float Height() const { return visual->transform().position().y; }
    float TurnedFrom(glm::quat q) const { return eng::mathf::angle(q, visual->transform().rotation()); }
};

TEST_F(VisualTest, TheJoystickLengthDecidesWalkingAndPlaybackSpeed) {
    // 0.05 and 0.6 of full deflection (0.05 of the 1920 px longer side).
    test_support::HoldAtOffset(h, {540, 960}, {0.0025f * 1920.0f, 0});
    // Full deflection is 0.05 × 1920 = 96 px. The offset here is 0.0025 × 1920 = 4.8 px, which is
    // 0.05 of it and too little to count as walking.
    h.step();
    EXPECT_FALSE(visual->isWalking);
    EXPECT_FALSE(animator->get_bool("Walk"));
    // While standing, the playback speed stays at 1 instead of taking the small stick length, so
    // the idle clip is not slowed down.
    EXPECT_EQ(animator->speed(), 1.0f);
    // The finger is lifted for a step so that the next hold is a new touch. As walking never
    // began, this release must add no stop event; the list at the end would show it.
    h.touch_up();
    h.step();
    // 0.03 × 1920 = 57.6 px, and 57.6 / 96 = 0.6, which becomes the playback speed unchanged.
    test_support::HoldAtOffset(h, {540, 960}, {0.03f * 1920.0f, 0});
    h.step();
    EXPECT_TRUE(visual->isWalking);
    EXPECT_TRUE(animator->get_bool("Walk"));
    EXPECT_NEAR(animator->speed(), 0.6f, 1e-5f);
    h.touch_up();
    h.step(2);
    EXPECT_FALSE(animator->get_bool("Walk"));
    // One walk gives one of each event; the first, short touch left nothing behind.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "stopped walking"}));
}

TEST_F(VisualTest, TheTreadmillLiftsAndTurnsTheHerderInHalfASecond) {
    const glm::quat start = visual->transform().rotation();
    const glm::quat treadmill = eng::mathf::angle_axis(90.0f, {0, 1, 0});
    visual->SetOnTheTreadmill(true, treadmill);
    // Walking starts inside the call itself, before any step has run.
    EXPECT_TRUE(visual->isWalking);
    // The movement component has to leave the rotation alone, or it would compete with the turn
    // towards the treadmill.
    EXPECT_FALSE(movement->ChangeRotation);
    h.run_seconds(0.24);  // 12 steps of 0.02: 0.48 of the way
    // The lift is 0.5 units over 0.5 s at an even rate: 0.24 / 0.5 = 0.48, and 0.48 × 0.5 = 0.24.
    // The turn uses the same share, 0.48 × 90 = 43.2 degrees.
    EXPECT_NEAR(Height(), 0.24f, 1e-4f);
    EXPECT_NEAR(TurnedFrom(start), 0.48f * 90.0f, 0.05f);
    h.run_seconds(0.26);
    EXPECT_NEAR(Height(), 0.5f, 1e-5f);
    EXPECT_NEAR(TurnedFrom(treadmill), 0.0f, 0.05f);
    EXPECT_TRUE(animator->get_bool("Walk"));  // walking in place whatever the joystick says
}

TEST_F(VisualTest, SteppingOffLowersAndTurnsBackThenRestoresRotation) {
    const glm::quat treadmill = eng::mathf::angle_axis(90.0f, {0, 1, 0});
    const glm::quat away = eng::mathf::angle_axis(-90.0f, {0, 1, 0});
    visual->SetOnTheTreadmill(true, treadmill);
    // 0.6 s is longer than the half second of the step-on, so the step-off begins from the full
    // height and the final rotation.
    h.run_seconds(0.6);
    visual->SetOnTheTreadmill(false, away);
    h.run_seconds(0.24);
    // Lowering runs at the same pace as lifting: after 0.48 of the time, 0.52 × 0.5 = 0.26 units
    // are left.
    EXPECT_NEAR(Height(), 0.5f * (1.0f - 0.48f), 1e-4f);
    EXPECT_FALSE(movement->ChangeRotation);
    // Back on during the step-off: the step-on starts from the current rotation.
    const glm::quat midway = visual->transform().rotation();
    // This interrupts a step-off that is still running. Its coroutine must be gone as soon as the
    // call returns, otherwise two turns would write the same rotation and the old one would hand
    // rotation back to the movement too early.
    visual->SetOnTheTreadmill(true, treadmill);
    EXPECT_FALSE(visual->exitRotateCoroutine);
    h.run_seconds(0.1);
    // 0.1 s is a fifth of the half second. The step-off had covered 0.48 of 180 degrees, so 86.4
    // degrees separate midway from the treadmill and about 17.3 of them should be done by now.
    EXPECT_NEAR(eng::mathf::angle(midway, visual->transform().rotation()),
                eng::mathf::angle(midway, treadmill) * 0.2f, 0.05f);
    h.run_seconds(0.5);
    visual->SetOnTheTreadmill(false, away);
    h.run_seconds(0.6);
    EXPECT_NEAR(Height(), 0.0f, 1e-6f);
    EXPECT_NEAR(TurnedFrom(away), 0.0f, 0.05f);
    // Rotation goes back to the movement only once the step-off has run to its end; part of the
    // way through it was still false.
    EXPECT_TRUE(movement->ChangeRotation);
    EXPECT_FALSE(visual->exitRotateCoroutine);
}

// No step is run here, so every event must be raised directly by the calls. The first disable ends
// the walk, enabling again does not resume it, and the second disable finds nothing to stop.
TEST_F(VisualTest, DisablingWhileWalkingStopsOnce) {
    visual->SetOnTheTreadmill(true, glm::quat(1, 0, 0, 0));
    visual->set_enabled(false);
    visual->set_enabled(true);
    visual->set_enabled(false);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "stopped walking"}));
}

TEST_F(CharacterScene, PositionVisualWalksByDistancePerFrame) {
    Build(R"({"id": "agent", "name": "Agent", "components": [
        {"type": "Animator", "fields": {"controller": {"$asset": "walk-controller"}}},
        {"type": "Tarnwick.ForgewellFramework.CharacterVisualByPosition",
         "fields": {"animator": {"$ref": "agent", "component": "Animator"}}}]})",
          {kWalkController});
    auto* agent = h.world().find_by_name("Agent");
    auto* animator = agent->get_component<eng::anim::Animator>();
    // A step before the first move gives the visual a frame at the starting place, so the
    // following moves are measured from there.
    h.step();
    agent->transform().set_position({0.003f, 0, 0});
    h.step();
    EXPECT_FALSE(animator->get_bool("Walk"));
    EXPECT_EQ(animator->speed(), 1.0f);
    // From 0.003 to 0.303 is 0.3 units within one frame, against 0.003 the frame before. The short
    // move counts as standing at normal speed, while the long one walks and doubles the playback
    // speed.
    agent->transform().set_position({0.303f, 0, 0});
    h.step();
    EXPECT_TRUE(animator->get_bool("Walk"));
    EXPECT_NEAR(animator->speed(), 2.0f, 1e-4f);
}

TEST_F(CharacterScene, AnimationEventsRaiseTheSettersEventsByName) {
    Build();
    auto& object = h.world().create_object("Clip");
    auto& setter = object.add_component<AnimatorParameterSetter>();
    std::vector<int> raised;
    setter.animatorEvent.add_listener([&] { raised.push_back(1); });
    setter.animatorEvent3.add_listener([&] { raised.push_back(3); });
    setter.animatorEvent5.add_listener([&] { raised.push_back(5); });
    // Messages reach the setter by method name, in an order unlike that of registration. The
    // result shows that each name raises just its own event, and that RaiseEvent is matched whole,
    // not as the beginning of the longer names.
    eng::send_message(object, "RaiseEvent5");
    eng::send_message(object, "RaiseEvent");
    eng::send_message(object, "RaiseEvent3");
    EXPECT_EQ(raised, (std::vector<int>{5, 1, 3}));
}

TEST_F(CharacterScene, PackageControllerWalksOnTheRawAxesAndItsVisualsFollow) {
    Build(R"({"id": "walker", "name": "Walker", "components": [
        {"type": "Body", "fields": {"use_gravity": false}},
        {"type": "Animator", "fields": {"controller": {"$asset": "walk-controller"}}},
        {"type": "Tarnwick.Characters.PlayerCharacterController", "fields": {"inputReceiver": {"$asset": "axes"}}},
        {"type": "Tarnwick.Characters.CharacterVisuals", "fields": {"rb": {"$ref": "walker", "component": "Body"},
         "animator": {"$ref": "walker", "component": "Animator"}}}]})",
          {kWalkController, {"axes.json", R"({"id": "axes", "type": "Tarnwick.Characters.AxisInputReceiver", "name": "Axes"})"}});
    auto* walker = h.world().find_by_name("Walker");
    auto* body = walker->get_component<eng::Body>();
    auto* animator = walker->get_component<eng::anim::Animator>();
    // Two keys give one unit on each of two axes. The direction is brought to length 1 before the
    // speed of 2 is applied, so each axis gets 2 × 0.7071 = 1.414 and the diagonal is no faster
    // than a straight walk.
    eng::input::keyboard().press(eng::input::Key::d);
    eng::input::keyboard().press(eng::input::Key::up_arrow);
    h.step(3);
    EXPECT_NEAR(body->velocity().x, 2.0f * 0.70710677f, 1e-5f);
    EXPECT_NEAR(body->velocity().z, 2.0f * 0.70710677f, 1e-5f);
    EXPECT_TRUE(animator->get_bool("Walk"));
    EXPECT_NEAR(animator->speed(), 1.0f, 1e-5f);
    // The keys are still held down, so the halt comes from the controller alone, and the visuals
    // follow because the body's velocity is zero.
    walker->get_component<Tarnwick::Characters::PlayerCharacterController>()->SetCanMove(false);
    h.step(2);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(animator->get_bool("Walk"));
}

}  // namespace
