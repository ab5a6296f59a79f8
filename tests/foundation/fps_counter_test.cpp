#include "foundation/fps_counter.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/static_registry.h"
#include "engine/testing/harness.h"

namespace {

using Tarnwick::Utils::FPS::FPSCounter;

// The average is over the last `limitForAverage` rates, whatever ran before: steady spells (whose
// sum is not added up again) and the changes between them.
TEST(FPSCounter, TheAverageFollowsTheRingThroughSteadySpellsAndChanges) {
    eng::testing::Harness h(0.1);
    FPSCounter& counter = h.world().create_object("FPS").add_component<FPSCounter>();
    counter.initializationIgnoreTime = 0;
    counter.limitForAverage = 4;
    h.step(9);  // 10 per second, more than a ring's worth
    EXPECT_FLOAT_EQ(FPSCounter::AverageFPS(), 10.0f);
    h.driver().set_frame_time(0.05);
    h.step(1);
    EXPECT_FLOAT_EQ(FPSCounter::AverageFPS(), 12.5f);
    h.step(2);
    EXPECT_FLOAT_EQ(FPSCounter::AverageFPS(), 17.5f);
    h.step(5);
    EXPECT_FLOAT_EQ(FPSCounter::AverageFPS(), 20.0f);
    counter.limitForAverage = 2;  // a smaller ring keeps the newest rates
    h.driver().set_frame_time(0.1);
    h.step(1);
    EXPECT_FLOAT_EQ(FPSCounter::AverageFPS(), 15.0f);
    counter.limitForAverage = 3;  // a larger one grows from what it holds
    h.step(1);
    EXPECT_FLOAT_EQ(FPSCounter::AverageFPS(), 40.0f / 3.0f);
    eng::static_registry::reset_all();
}

}  // namespace
