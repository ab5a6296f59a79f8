/*
 * Feeds raw touch, mouse and key events into the input devices and checks what a frame then shows.
 * Events are only queued as they arrive; latch() on a touchscreen, or begin_frame() for the shared
 * devices, turns them into the phases, deltas and edges that the checks read. The first three
 * tests own a local Touchscreen. The later ones use the shared devices behind the free functions,
 * whose state outlives a single test until reset_devices() is called.
 */
#include "engine/input/touchscreen.h"

#include <gtest/gtest.h>

#include "engine/input/devices.h"

namespace {

using eng::input::TouchPhase;

TEST(Touchscreen, TouchWalksThroughItsPhasesWithPerFrameDelta) {
    eng::input::Touchscreen ts;
    ts.begin_touch(7, {100, 100});
    ts.latch();
    ASSERT_EQ(ts.touch_count(), 1u);
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::began);
    EXPECT_EQ(ts.touches()[0].delta, glm::vec2(0, 0));

    // Both moves fall in one frame, so the delta runs from the last latched position: (130, 120)
    // minus (100, 100) is (30, 20), not the (20, 20) of the last move alone.
    ts.move_touch(7, {110, 100});
    ts.move_touch(7, {130, 120});
    ts.latch();
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::moved);
    EXPECT_EQ(ts.touches()[0].delta, glm::vec2(30, 20));

    // A latch with no new event must clear the old delta, or a resting finger would seem to keep
    // moving.
    ts.latch();
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::stationary);
    EXPECT_EQ(ts.touches()[0].delta, glm::vec2(0, 0));

    // An ended touch stays listed for one frame so that its last position can be read; the latch
    // after that drops it.
    ts.end_touch(7, {140, 120});
    ts.latch();
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::ended);
    EXPECT_EQ(ts.touches()[0].position, glm::vec2(140, 120));
    EXPECT_EQ(ts.touches()[0].start_position, glm::vec2(100, 100));

    ts.latch();
    EXPECT_EQ(ts.touch_count(), 0u);
}

TEST(Touchscreen, TouchBeganAndEndedInOneFrameIsSeenOverTwoFrames) {
    eng::input::Touchscreen ts;
    // Both events come before the first latch. The end is held back for one frame, so a quick tap
    // loses neither its down edge nor its up edge.
    ts.begin_touch(1, {5, 5});
    ts.end_touch(1, {5, 5});
    ts.latch();
    ASSERT_EQ(ts.touch_count(), 1u);
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::began);
    EXPECT_TRUE(ts.primary_press().went_down);

    ts.latch();
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::ended);
    EXPECT_TRUE(ts.primary_press().went_up);
    EXPECT_FALSE(ts.primary_press().held);
}

TEST(Touchscreen, PrimaryTouchIsTheFirstFingerAndIsNotTakenOverBySecondFinger) {
    eng::input::Touchscreen ts;
    ts.begin_touch(1, {10, 10});
    ts.latch();
    ts.begin_touch(2, {500, 500});
    // Finger 2 moves, yet the primary delta stays zero because finger 1 did not.
    ts.move_touch(2, {520, 500});
    ts.latch();
    EXPECT_EQ(ts.primary_position(), glm::vec2(10, 10));
    EXPECT_EQ(ts.primary_delta(), glm::vec2(0, 0));

    // The first finger lifts while the second stays: no primary until every finger is up.
    ts.end_touch(1, {12, 10});
    ts.latch();
    EXPECT_TRUE(ts.primary_press().went_up);
    // Finger 2 is still down and moving, but the primary position stays at (12, 10), where finger
    // 1 lifted.
    ts.move_touch(2, {600, 500});
    ts.latch();
    EXPECT_FALSE(ts.primary_press().held);
    EXPECT_EQ(ts.primary_position(), glm::vec2(12, 10));

    // The last old finger lifts and a new one lands in the same frame; the new one becomes primary
    // at once.
    ts.end_touch(2, {600, 500});
    ts.begin_touch(3, {50, 60});
    ts.latch();
    EXPECT_TRUE(ts.primary_press().went_down);
    EXPECT_EQ(ts.primary_position(), glm::vec2(50, 60));
}

TEST(Touchscreen, MouseLeftButtonMirrorsIntoPrimaryTouchUnlessTurnedOff) {
    using eng::input::MouseButton;
    eng::input::mouse().move_to({200, 300});
    eng::input::mouse().press(MouseButton::left);
    eng::input::begin_frame();
    EXPECT_TRUE(eng::input::touchscreen().primary_press().went_down);
    EXPECT_EQ(eng::input::touchscreen().primary_position(), glm::vec2(200, 300));

    eng::input::mouse().move_to({230, 340});
    eng::input::begin_frame();
    EXPECT_EQ(eng::input::touchscreen().primary_delta(), glm::vec2(30, 40));
    EXPECT_EQ(eng::input::mouse().delta(), glm::vec2(30, 40));

    // Turning mirroring off ends the mirrored touch; further clicks stay on the mouse.
    eng::input::set_mouse_drives_primary_touch(false);
    eng::input::begin_frame();
    EXPECT_FALSE(eng::input::touchscreen().primary_press().held);
    // Two frames follow the release and press, leaving room for an edge that is put off to the
    // second one.
    eng::input::mouse().release(MouseButton::left);
    eng::input::mouse().press(MouseButton::left);
    eng::input::begin_frame();
    eng::input::begin_frame();
    EXPECT_EQ(eng::input::touchscreen().touch_count(), 0u);
    EXPECT_TRUE(eng::input::mouse().held(MouseButton::left));
}

TEST(Devices, KeyPressedAndReleasedInOneFrameGoesDownThenUp) {
    using eng::input::Key;
    // In the first frame the key counts as held although its release has already arrived; the
    // release shows in the next.
    eng::input::keyboard().press(Key::space);
    eng::input::keyboard().release(Key::space);
    eng::input::begin_frame();
    EXPECT_TRUE(eng::input::keyboard().went_down(Key::space));
    EXPECT_TRUE(eng::input::keyboard().held(Key::space));
    eng::input::begin_frame();
    EXPECT_TRUE(eng::input::keyboard().went_up(Key::space));
    EXPECT_FALSE(eng::input::keyboard().held(Key::space));
    eng::input::begin_frame();
    EXPECT_FALSE(eng::input::keyboard().went_up(Key::space));
}

TEST(Devices, ResetLeavesNothingHeldAndRestoresDefaults) {
    eng::input::keyboard().press(eng::input::Key::w);
    eng::input::touchscreen().begin_touch(1, {1, 1});
    eng::input::screen().set_size(640, 480);
    eng::input::set_mouse_drives_primary_touch(false);
    eng::input::begin_frame();
    // The frame after the reset proves that no queued or held input comes back.
    eng::input::reset_devices();
    eng::input::begin_frame();
    EXPECT_FALSE(eng::input::keyboard().held(eng::input::Key::w));
    EXPECT_EQ(eng::input::touchscreen().touch_count(), 0u);
    EXPECT_EQ(eng::input::screen().width(), eng::input::Screen::default_width);
    EXPECT_TRUE(eng::input::mouse_drives_primary_touch());
    // A zero width is refused, which set_size reports by returning false.
    EXPECT_FALSE(eng::input::screen().set_size(0, 100));
}

}  // namespace
