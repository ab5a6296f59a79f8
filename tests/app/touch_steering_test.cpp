/*
 * Checks that the bot's finger and the game's joystick agree. TouchSteering turns a wanted
 * direction into touches, the harness steps the world so that the input is read, and the joystick
 * strategy's vector is compared with the direction asked for. The scene is built once per test and
 * must exist before any steering.
 */
#include "app/autoplay/touch_steering.h"

#include <gtest/gtest.h>

#include "engine/input/devices.h"
#include "engine/input/screen.h"
#include "input/joystick_movement_input_strategy.h"
#include "input/touch_scene.h"

namespace {

struct TouchSteeringTest : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};

    // The game's own touch-drag strategy (content/input), drifting centre included.
    void Build() {
        test_support::LoadGameInput(db);
        db.load_texts({{"scene.json", R"({"scene": "Input", "objects": [)" +
                                          test_support::JoystickObject("joystick-movement-input-strategy") + "]}"}});
        db.build_scene("Input");
    }
    // Steers `frames` frames, each injection seen at the next frame like a finger's.
    void SteerFor(app::autoplay::TouchSteering& s, glm::vec2 direction, int frames) {
        for (int i = 0; i < frames; ++i) {
            s.Steer(direction);
            h.step();
        }
    }
};

TEST_F(TouchSteeringTest, TheJoystickReadsTheWantedDirectionAndSpeedAndStopsWhenTheFingerLifts) {
    struct Case {
        int width, height;
        glm::vec2 direction;
    };
    // The vectors carry speed as well as direction: {0.6, 0.8} has length 1, while {-0.3, 0.2} has
    // about 0.36 and must read back at that length, not stretched to 1. Portrait, landscape and a
    // smaller screen are covered.
    const Case cases[] = {
        {1080, 1920, {1, 0}}, {1080, 1920, {0, -1}}, {1080, 1920, {0.6f, 0.8f}}, {1080, 1920, {-0.3f, 0.2f}},
        {1920, 1080, {-0.8f, 0.6f}}, {540, 960, {0.707f, -0.707f}},
    };
    Build();
    for (const Case& c : cases) {
        eng::input::screen().set_size(c.width, c.height);
        // A new steering object per case starts with no touch of its own; the previous case has
        // already lifted its finger.
        app::autoplay::TouchSteering steering;
        // Held for several seconds: the centre must not drift away from the finger.
        SteerFor(steering, c.direction, 120);
        const glm::vec2 read = test_support::Joystick().NormalizedDeltaVector2();
        EXPECT_NEAR(read.x, c.direction.x, 0.02f) << c.width << "x" << c.height;
        EXPECT_NEAR(read.y, c.direction.y, 0.02f) << c.width << "x" << c.height;
        // A zero direction means lifting the finger, and the steps after it let the joystick see
        // the release.
        steering.Steer({0, 0});
        h.step(2);
        EXPECT_FALSE(steering.FingerDown());
        EXPECT_EQ(test_support::Joystick().NormalizedDeltaVector2(), glm::vec2(0.0f));
    }
}

}  // namespace
