/*
 * Follows input from a key press through a shared strategy asset to the events of the movement and
 * interaction behaviours. The fixture builds a player from scene data and appends a line of text
 * to `events` for each event raised, so a test compares the whole sequence, including its order
 * and any unwanted extras. Keys are changed one at a time with a step after each, which gives each
 * change its own report.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "engine/data/asset_database.h"
#include "engine/input/devices.h"
#include "engine/testing/harness.h"
#include "input/input_interaction.h"
#include "input/input_movement.h"
#include "input/keyboard_movement_input_strategy.h"
#include "input/touch_scene.h"

namespace {

using eng::input::Key;
using Tarnwick::Inputs::InputInteraction;
using Tarnwick::Inputs::InputMovement;

// Three fixed decimals hide float rounding, so 0.70710677 compares as "0.707". The text for a
// direction within -1 to 1 is at most 16 characters, well inside the buffer.
std::string Vec(glm::vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f)", v.x, v.y);
    return buf;
}

// A player object with a movement behaviour on the keyboard strategy and an interaction behaviour,
// both from the game's content.
struct StrategiesTest : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    InputMovement* movement = nullptr;
    InputInteraction* interaction = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        // The game's input assets go in before the scene, whose behaviours refer to strategies by
        // asset id.
        test_support::LoadGameInput(db);
        db.load_texts({{"scene.json", R"({"scene": "Input", "objects": [{"name": "Player", "components": [
            {"type": "Tarnwick.Inputs.InputMovement",
             "fields": {"inputStrategy": {"$asset": "keyboard-movement-input-strategy"}}},
            {"type": "Tarnwick.Inputs.InputInteraction",
             "fields": {"inputStrategy": {"$asset": "interaction-strategy"}}}]}]})"}});
        db.build_scene("Input");
        auto* player = h.world().find_by_name("Player");
        movement = player->get_component<InputMovement>();
        interaction = player->get_component<InputInteraction>();
        movement->OnInputStarted.add([this] { events.push_back("started"); });
        movement->OnInputMoved.add([this](glm::vec2 v) { events.push_back("moved " + Vec(v)); });
        movement->OnInputEnded.add([this] { events.push_back("ended"); });
        interaction->OnStartInteraction.add([this] { events.push_back("start interaction"); });
        interaction->OnInteracting.add([this] { events.push_back("interacting"); });
        interaction->OnStopInteracting.add([this] { events.push_back("stop interaction"); });
    }
    void Press(Key k) {
        eng::input::keyboard().press(k);
        h.step();
    }
    void Release(Key k) {
        eng::input::keyboard().release(k);
        h.step();
    }
};

TEST_F(StrategiesTest, KeyboardStrategyReportsWasdAndArrowsNormalizedAndEndsAtRest) {
    // The first key raises both "started" and a move. Adding W gives the diagonal, releasing D
    // leaves (0, 1), and releasing the last key raises "ended" without a move to (0, 0).
    Press(Key::d);
    Press(Key::w);
    Release(Key::d);
    Release(Key::w);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "moved (1.000, 0.000)", "moved (0.707, 0.707)",
                                                "moved (0.000, 1.000)", "ended"}));
    events.clear();
    Press(Key::left_arrow);
    Press(Key::down_arrow);
    Release(Key::left_arrow);
    Release(Key::down_arrow);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "moved (-1.000, 0.000)", "moved (-0.707, -0.707)",
                                                "moved (0.000, -1.000)", "ended"}));
}

TEST_F(StrategiesTest, InteractionStrategyRaisesStartInteractingAndStop) {
    Press(Key::space);
    Release(Key::space);
    // One press raises the start and a single "interacting"; the release raises the stop.
    EXPECT_EQ(events, (std::vector<std::string>{"start interaction", "interacting", "stop interaction"}));
}

TEST_F(StrategiesTest, DisabledBehaviourReportsNothingUntilEnabledAgain) {
    movement->set_enabled(false);
    Press(Key::a);
    Release(Key::a);
    // The shared action asset was switched off for every behaviour using it.
    Press(Key::space);
    Release(Key::space);
    EXPECT_TRUE(events.empty());
    // Enabling the behaviour switches the actions back on, and since `events` was still empty, the
    // comparison below covers everything reported in this test.
    movement->set_enabled(true);
    Press(Key::a);
    Release(Key::a);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "moved (-1.000, 0.000)", "ended"}));
}

// A movement strategy is given to an interaction behaviour here. The mismatch is logged as an
// error while the scene is built, and a later key press must pass without effect on the ownerless
// strategy.
TEST(KeyboardStrategy, AnOwnerThatIsNoMovementBehaviourIsReported) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    test_support::LoadGameInput(db);
    db.load_texts({{"scene.json", R"({"scene": "Input", "objects": [{"name": "Player", "components": [
        {"type": "Tarnwick.Inputs.InputInteraction",
         "fields": {"inputStrategy": {"$asset": "keyboard-movement-input-strategy"}}}]}]})"}});
    db.build_scene("Input");
    EXPECT_TRUE(h.log().contains("needs an InputMovement owner", eng::log::Level::error));
    eng::input::keyboard().press(Key::d);
    h.step();  // nothing to report to, and no failure
}

}  // namespace
