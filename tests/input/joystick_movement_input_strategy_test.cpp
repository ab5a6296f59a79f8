/*
 * Tests the touch joystick strategy, from raw finger positions to normalized deflection, events
 * and a drifting centre. A touch fixes the centre in screen fractions, later moves yield an offset
 * in units of the longer screen side, and that offset is scaled to a deflection of at most 1. Each
 * move callback works with the position from the callback before it, so a test needs one more move
 * before an offset shows. Scenes are built from JSON with per-test tuning, and the manager
 * singleton gives access to the live joystick.
 */
#include "input/joystick_movement_input_strategy.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/data/asset_database.h"
#include "engine/data/data_error.h"
#include "engine/input/devices.h"
#include "engine/testing/harness.h"
#include "input/joystick_input_manager_new_input_system.h"
#include "input/touch_scene.h"

namespace {

using Tarnwick::Inputs::JoystickInputManagerNewInputSystem;
using Tarnwick::Inputs::JoystickMovementInputStrategy;
using test_support::HoldAtOffset;
using test_support::Joystick;

constexpr float kEps = 1e-5f;

struct JoystickTest : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};

    // Loads the game's input assets, a strategy with `extra` tuning and a scene with its manager.
    void Build(std::string_view extra = "") {
        // Input assets are loaded before the strategy and scene texts that build on them.
        test_support::LoadGameInput(db);
        // `extra` is a fragment of JSON fields placed into the strategy's text, so a test
        // overrides just the settings it names.
        db.load_texts({{"strategy.json", test_support::JoystickStrategy("strategy", extra)},
                       {"scene.json", R"({"scene": "Input", "objects": [)" +
                                          test_support::JoystickObject("strategy") + "]}"}});
        db.build_scene("Input");
    }
};

TEST_F(JoystickTest, PortraitScreenMeasuresTheOffsetOneCallbackBehindInLongerSideUnits) {
    Build();
    ASSERT_NE(JoystickInputManagerNewInputSystem::Joystick(), nullptr);
    JoystickMovementInputStrategy& j = Joystick();
    h.touch_down({540, 960});
    h.step();
    EXPECT_TRUE(j.IsHoldingDownTap());
    // The screen is 1080 by 1920, so (540, 960) is (0.5, 0.5) as a fraction of each side.
    EXPECT_EQ(j.inputCenter, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(j.StartPosition(), glm::vec2(540, 960));

    h.touch_move({594, 960});
    h.step();  // this callback still sees the start position
    EXPECT_EQ(j.inputDelta, glm::vec2(0.0f));
    EXPECT_EQ(j.XAxisNormalizedDelta(), 0.0f);
    EXPECT_EQ(j.CurrentPosition(), glm::vec2(594, 960));

    h.touch_move({600, 960});
    h.step();
    // Measured at 594, not at 600: 54 / 1920 = 0.028125. Using the newest position would give 60 /
    // 1920 = 0.03125.
    EXPECT_NEAR(j.inputDelta.x, 0.028125f, kEps);
    // Full deflection is reached at an offset of 0.05, so 0.028125 / 0.05 = 0.5625.
    EXPECT_NEAR(j.XAxisNormalizedDelta(), 0.5625f, kEps);
    EXPECT_NEAR(j.NormalizedDeltaVector2().x, 0.5625f, kEps);
    EXPECT_NEAR(j.NormalizedDeltaVector3().z, 0.0f, kEps);
    EXPECT_NEAR(j.NormalizedDeltaMagnitude(), 0.5625f, kEps);
    EXPECT_EQ(j.FrameDirectionVectorNormalized(), glm::vec2(1.0f, 0.0f));
}

TEST_F(JoystickTest, LandscapeScreenCorrectsTheVerticalAxis) {
    // The size is changed before the scene is built, so the joystick works with the landscape
    // screen from its start.
    eng::input::screen().set_size(1920, 1080);
    Build();
    HoldAtOffset(h, {960, 540}, {0, 54});  // 54 / 1080 of the height = 0.028125 of the width
    EXPECT_NEAR(Joystick().frameDirectionVector.y, 0.028125f, kEps);
    EXPECT_NEAR(Joystick().YAxisNormalizedDelta(), 0.5625f, kEps);
}

TEST_F(JoystickTest, DiagonalBeyondFullDeflectionIsClampedToLengthOne) {
    Build();
    HoldAtOffset(h, {540, 960}, {192, 192});  // 0.1 of the longer side on both axes
    JoystickMovementInputStrategy& j = Joystick();
    // 0.1 is twice the full-deflection offset of 0.05, so each axis alone is cut from 2 to 1. The
    // combined vector is limited by length instead, which leaves 0.7071 on each axis.
    EXPECT_EQ(j.XAxisNormalizedDelta(), 1.0f);
    EXPECT_EQ(j.YAxisNormalizedDelta(), 1.0f);
    EXPECT_NEAR(j.NormalizedDeltaVector2().x, 0.70710677f, kEps);
    EXPECT_NEAR(j.NormalizedDeltaVector2().y, 0.70710677f, kEps);
    EXPECT_NEAR(glm::length(j.NormalizedDeltaVector3()), 1.0f, kEps);
    EXPECT_NEAR(j.NormalizedDeltaMagnitude(), 1.0f, kEps);
}

TEST_F(JoystickTest, DeadZoneZeroesOnlyTheNormalizedDirection) {
    // A dead zone of 0.02 lies between the two cases. At 0.01 the normalized direction is zero
    // although the deflection is still 0.01 / 0.05 = 0.2; at 0.03 the direction is (1, 0) and the
    // deflection 0.6.
    Build(R"("inputDeadzone": 0.02)");
    struct Case {
        float offset;  // in units of the longer side (1920 px)
        glm::vec2 normalized;
        float deflection;
    };
    for (const Case& c : {Case{0.01f, {0, 0}, 0.2f}, Case{0.03f, {1, 0}, 0.6f}}) {
        HoldAtOffset(h, {540, 960}, {c.offset * 1920.0f, 0});
        JoystickMovementInputStrategy& j = Joystick();
        EXPECT_NEAR(j.FrameDirectionMagnitude(), c.offset, kEps) << c.offset;
        EXPECT_EQ(j.FrameDirectionVectorNormalized(), c.normalized) << c.offset;
        EXPECT_EQ(j.FrameDirectionNormalizedMagnitude(), glm::length(c.normalized)) << c.offset;
        EXPECT_NEAR(j.XAxisNormalizedDelta(), c.deflection, kEps) << c.offset;
        // The finger is lifted so that the next case starts a new touch with its own centre,
        // instead of moving on from this offset.
        h.touch_up();
        h.step();
    }
}

TEST_F(JoystickTest, TouchEndZeroesTheValuesAndEventsComeInOrder) {
    Build();
    JoystickMovementInputStrategy& j = Joystick();
    std::vector<std::string> events;
    j.OnInputStarted.add([&] { events.push_back("started"); });
    j.OnInputMoved.add([&](glm::vec2) { events.push_back("moved"); });
    j.OnInputEnded.add([&] { events.push_back("ended"); });

    // 96 px is 0.05 of 1920, exactly full deflection.
    HoldAtOffset(h, {540, 960}, {96, 0});
    EXPECT_GT(j.NormalizedDeltaMagnitude(), 0.9f);
    h.touch_up();
    h.step();
    EXPECT_FALSE(j.IsHoldingDownTap());
    EXPECT_EQ(j.NormalizedDeltaVector2(), glm::vec2(0.0f));
    EXPECT_EQ(j.NormalizedDeltaVector3(), glm::vec3(0.0f));
    EXPECT_EQ(j.inputCenter, glm::vec2(0.0f));
    EXPECT_EQ(j.XAxisNormalizedDelta(), 0.0f);
    EXPECT_EQ(j.FrameDirectionMagnitude(), 0.0f);
    // The end position survives the reset. Its extra half pixel in y is the helper's second small
    // move, needed because callbacks run one position behind; it also accounts for the two "moved"
    // entries below.
    EXPECT_EQ(j.EndPosition(), glm::vec2(636, 960.5f));
    EXPECT_EQ(events, (std::vector<std::string>{"started", "moved", "moved", "ended"}));

    // Moves while idle are ignored.
    j.OnTouchMove();
    EXPECT_EQ(j.NormalizedDeltaVector2(), glm::vec2(0.0f));
}

// One smoothing rule as a fragment of strategy fields, with the centre x expected after a single
// frame of drift.
struct DriftCase {
    const char* tuning;
    float expectedCentreX;
};

// The base fixture already derives from `::testing::Test`, so just the parameter interface is
// added; `TestWithParam` would bring in a second `Test` base.
struct JoystickDriftTest : JoystickTest, ::testing::WithParamInterface<DriftCase> {};

// An offset of 0.2 on x over one 1/30 s frame, speed 0.5 per axis, from the centre 0.5.
INSTANTIATE_TEST_SUITE_P(
    SmoothingRules, JoystickDriftTest,
    ::testing::Values(DriftCase{R"("driftSmoothing": "None")", 0.5f + 0.2f * 0.5f / 30.0f},
                      // Lerp towards centre + 0.2 × 0.5 by 3 / 30 of the way.
                      DriftCase{R"("driftSmoothing": "Lerp", "smoothingFactor": 3)", 0.5f + 0.1f * 0.1f},
                      // Smooth step with parameter 0.1, eased to 0.028.
                      DriftCase{R"("driftSmoothing": "SmoothStep", "smoothingFactor": 3)", 0.5f + 0.1f * 0.028f},
                      // The clamped deflection (1) instead of the raw offset (0.2).
                      DriftCase{R"("driftSmoothing": "Lerp", "smoothingFactor": 3, "useNormalizedDrifting": true)",
                                0.5f + 0.5f * 0.1f},
                      // None always drifts along the raw offset.
                      DriftCase{R"("driftSmoothing": "None", "useNormalizedDrifting": true)",
                                0.5f + 0.2f * 0.5f / 30.0f},
                      // The centre never leaves the screen.
                      DriftCase{R"("driftSmoothing": "None", "driftSpeedAlongAxis": [100, 100])", 1.0f}));

TEST_P(JoystickDriftTest, CentreDriftsTowardsTheFingerByItsSmoothingRule) {
    Build(std::string(R"("doDriftCenter": true, )") + GetParam().tuning);
    // 0.2 × 1920 = 384 px. The helper's first move still measures a zero offset and causes no
    // drift, so the centre moves for one frame. With no smoothing that is 0.2 × 0.5 / 30, giving
    // 0.50333; with Lerp it is a tenth of the way to 0.6, giving 0.51.
    HoldAtOffset(h, {540, 960}, {0.2f * 1920.0f, 0});
    EXPECT_NEAR(Joystick().inputCenter.x, GetParam().expectedCentreX, 1e-5f);
    // The y centre stays put, because the helper's half-pixel nudge has not yet been measured.
    EXPECT_NEAR(Joystick().inputCenter.y, 0.5f, 1e-6f);
}

TEST_F(JoystickTest, NoDriftBelowTheThreshold) {
    Build(R"("doDriftCenter": true, "driftThreshold": 0.1)");
    // The offset of 0.05 is under the threshold of 0.1, so the centre must stay exactly where the
    // touch began.
    HoldAtOffset(h, {540, 960}, {0.05f * 1920.0f, 0});
    EXPECT_EQ(Joystick().inputCenter, glm::vec2(0.5f, 0.5f));
}

TEST_F(JoystickTest, RunTimeStateLivesInTheCopyNotTheAuthoredAsset) {
    Build();
    HoldAtOffset(h, {540, 960}, {96, 0});
    auto* authored = db.get<JoystickMovementInputStrategy>("strategy");
    // The manager runs a copy of the strategy. If both were the same object, values from one
    // session would end up in the loaded asset, and the checks below could not tell them apart.
    ASSERT_NE(authored, &Joystick());
    EXPECT_EQ(authored->NormalizedDeltaVector2(), glm::vec2(0.0f));
    EXPECT_FALSE(authored->IsHoldingDownTap());
    EXPECT_GT(Joystick().NormalizedDeltaMagnitude(), 0.9f);
}

TEST_F(JoystickTest, TheMouseDrivesTheSameJoystickOnADesktop) {
    Build();
    auto& mouse = eng::input::mouse();
    mouse.move_to({540, 960});
    mouse.press(eng::input::MouseButton::left);
    h.step();
    mouse.move_to({636, 960});
    h.step();
    // The extra 4 px are there to trigger another callback, which then measures the earlier
    // position: 636 - 540 = 96 px, or full deflection.
    mouse.move_to({640, 960});
    h.step();
    EXPECT_TRUE(Joystick().IsHoldingDownTap());
    EXPECT_NEAR(Joystick().NormalizedDeltaVector2().x, 1.0f, kEps);
    mouse.release(eng::input::MouseButton::left);
    h.step();
    EXPECT_FALSE(Joystick().IsHoldingDownTap());
}

TEST_F(JoystickTest, MissingMapOrActionsBindNothingAndReportNothing) {
    Build(R"("actionMapName": "NoSuchMap")");
    HoldAtOffset(h, {540, 960}, {96, 0});
    // An unknown map name leaves the joystick idle with a null map. It is a tolerated setting, so
    // no error may be logged.
    EXPECT_FALSE(Joystick().IsHoldingDownTap());
    EXPECT_EQ(Joystick().actionMap, nullptr);
    EXPECT_EQ(h.log().count(eng::log::Level::error), 0u);
}

TEST_F(JoystickTest, DisablingTheManagerUnbindsTheJoystick) {
    Build();
    auto* manager = JoystickInputManagerNewInputSystem::Instance();
    manager->set_enabled(false);
    // This touch begins while the manager is disabled and must leave the joystick untouched.
    HoldAtOffset(h, {540, 960}, {96, 0});
    EXPECT_FALSE(Joystick().IsHoldingDownTap());
    // The ignored touch is ended before the manager is enabled, so the next hold begins with a
    // fresh press that the joystick can see.
    h.touch_up();
    h.step();
    manager->set_enabled(true);
    HoldAtOffset(h, {540, 960}, {96, 0});
    EXPECT_TRUE(Joystick().IsHoldingDownTap());
}

TEST_F(JoystickTest, ADuplicateManagerLeavesTheLiveJoystickWorking) {
    // `Build` places a single manager, so the scene is put together by hand with two that share
    // one strategy.
    test_support::LoadGameInput(db);
    db.load_texts({{"strategy.json", test_support::JoystickStrategy("strategy")},
                   {"scene.json", R"({"scene": "Input", "objects": [)" + test_support::JoystickObject("strategy") +
                                      ", " + test_support::JoystickObject("strategy") + "]}"}});
    db.build_scene("Input");
    // Removing the duplicate must not unbind the actions that the surviving manager's joystick
    // still uses.
    h.step();  // the duplicate is gone
    HoldAtOffset(h, {540, 960}, {96, 0});
    EXPECT_TRUE(Joystick().IsHoldingDownTap());
    EXPECT_NEAR(Joystick().NormalizedDeltaVector2().x, 1.0f, kEps);
}

// The first document is well formed but binds to a control that does not exist; the second holds a
// number where the document belongs. Both must throw `DataError` from `load_texts`, with a message
// that leads an author to the mistake.
TEST(InputActionDocument, ABrokenDocumentFailsTheLoadNamingFileAndPath) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    const std::string broken = R"({"id": "bad", "type": "Tarnwick.Inputs.InputActionDocument", "name": "Bad",
      "fields": {"document": {"name": "Bad", "maps": [{"name": "Touch", "actions": [{"name": "A"}],
                 "bindings": [{"path": "<Touchscreen>/primaryTouch/nope", "action": "A"}]}]}}})";
    try {
        db.load_texts({{"bad_actions.json", broken}});
        // `FAIL` records the failure and returns from the test rather than throwing, so the
        // handler below cannot swallow it.
        FAIL() << "the load was accepted";
    } catch (const eng::DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("bad_actions.json"), std::string::npos) << what;
        EXPECT_NE(what.find("document"), std::string::npos) << what;
        EXPECT_NE(what.find("<Touchscreen>/primaryTouch/nope"), std::string::npos) << what;
    }
    try {
        db.load_texts({{"number.json", R"({"id": "n", "type": "Tarnwick.Inputs.InputActionDocument", "name": "N",
                                           "fields": {"document": 3}})"}});
        FAIL() << "the load was accepted";
    } catch (const eng::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("expected an input-action document"), std::string::npos) << e.what();
    }
}

}  // namespace
