/*
 * Drags the harness's simulated finger over several frames and checks what the primary touch
 * reports during the drag and after release.
 */
#include "engine/testing/harness.h"

#include <gtest/gtest.h>

#include "engine/input/devices.h"

namespace {

TEST(Harness, DragReachesThePrimaryTouchFrameByFrame) {
    eng::testing::Harness h;
    h.drag({100, 100}, {160, 100}, 3);
    const auto& ts = eng::input::touchscreen();
    EXPECT_TRUE(ts.primary_press().held);
    EXPECT_EQ(ts.primary_position(), glm::vec2(160, 100));
    // The delta covers the last frame alone: 60 px over 3 frames is 20 px.
    EXPECT_EQ(ts.primary_delta(), glm::vec2(20, 0));
    h.touch_up();
    h.step();
    EXPECT_FALSE(ts.primary_press().held);
}

}  // namespace
