/*
 * Plays simulated touches through the harness and checks tap recognition and drag offsets as
 * reported by static events and accessors. SetUp loads the game's input assets, builds one object
 * with the touch components, then subscribes a counter to each of the two tap events. The tests
 * alternate touch changes with steps, since the components see a touch as frames advance.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "input/touch_handler_2d.h"
#include "input/touch_input_2d.h"
#include "input/touch_input_actions.h"
#include "input/touch_scene.h"

namespace {

using namespace Tarnwick::Inputs;

// The farm's screen touches: the three components on one object, on the game's own document.
struct TouchInput : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    int actionTaps = 0, handlerTaps = 0;

    void SetUp() override {
        // Comes before the scene is built because the scene refers to `screen-touch-actions`,
        // which its own text does not define.
        test_support::LoadGameInput(db);
        db.load_texts({{"s.json", R"({"scene": "S", "objects": [{"name": "Touches", "components": [
          {"type": "Tarnwick.Inputs.TouchInputActions", "fields": {"dontDestroyOnLoad": false,
            "inputActionAsset": {"$asset": "screen-touch-actions"}, "actionMapName": "Touch",
            "touchContactActionName": "TouchContact", "touchPositionActionName": "TouchPosition",
            "touchDeltaActionName": "TouchDelta"}},
          {"type": "Tarnwick.Inputs.TouchInput2D", "fields": {"dontDestroyOnLoad": false}},
          {"type": "Tarnwick.Inputs.TouchHandler2D"}]}]})"}});
        db.build_scene("S");
        h.step();
        TouchInputActions::OnTapped.add([this] { ++actionTaps; });
        TouchHandler2D::OnTapped.add([this] { ++handlerTaps; });
    }
};

TEST_F(TouchInput, AShortTouchIsATapForBothAndALongOneForNeither) {
    struct Case {
        int frames;  // of 1/30 s held
        int taps;
    };
    for (const Case c : {Case{4, 1}, Case{9, 0}}) {  // about 0.13 s and 0.3 s
        // Both cases run in the same scene, so the counts of the first must be cleared.
        actionTaps = handlerTaps = 0;
        h.touch_down({100, 100});
        h.step(c.frames);
        h.touch_up();
        h.step(2);
        EXPECT_EQ(actionTaps, c.taps) << c.frames;
        EXPECT_EQ(handlerTaps, c.taps) << c.frames;
    }
}

TEST_F(TouchInput, ADragReportsTheOffsetFromItsStartAndNoneAfterTheEnd) {
    glm::vec2 last{0.0f};
    TouchInputActions::OnInputMoved.add([&](glm::vec2 d) { last = d; });
    h.touch_down({100, 100});
    h.step();
    h.touch_move({130, 140});
    h.step();
    h.touch_move({160, 180});
    h.step();
    // Measured from the start of the touch: (160 - 100, 180 - 100). An offset from the previous
    // move would be (30, 40).
    EXPECT_EQ(last, glm::vec2(60, 80));
    EXPECT_EQ(TouchInput2D::RuntimePositionRaw(), glm::vec2(160, 180));
    h.touch_up();
    h.step();
    EXPECT_EQ(TouchInputActions::DeltaInput(), glm::vec2(0.0f));
    // The end of the touch clears the delta but leaves the start position readable.
    EXPECT_EQ(TouchInput2D::StartPositionRaw(), glm::vec2(100, 100));
}

}  // namespace
