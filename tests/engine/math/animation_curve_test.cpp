/*
 * Checks a keyframed curve at its keys, between them and outside them, then how keys are added and
 * validated. A Keyframe lists its time, its value, the slope arriving and the slope leaving.
 * Segments are cubic Hermite curves, and the wrap modes map a time outside the keys back into
 * their span before the curve is read.
 */
#include "engine/math/animation_curve.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

using eng::AnimationCurve;
using eng::Keyframe;
using eng::WrapMode;

TEST(AnimationCurve, PassesThroughKeysAndInterpolatesHermite) {
    // Halfway through the first segment the ends average 0.5, and the leaving slope adds 2 * 2 / 8
    // = 0.5, which gives 1. At 2.25 the second segment is a quarter done: 3/16 - 2/64 = 0.15625 of
    // its drop of 2.
    AnimationCurve curve{{Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{2.0f, 1.0f, 0.0f, 0.0f},
                          Keyframe{3.0f, -1.0f, 0.0f, 0.0f}}};
    EXPECT_EQ(curve.evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.evaluate(2.0f), 1.0f);
    EXPECT_EQ(curve.evaluate(3.0f), -1.0f);
    // The steep leaving slope lifts the middle of the first segment above the straight line.
    EXPECT_FLOAT_EQ(curve.evaluate(1.0f), 1.0f);
    // Flat tangents on both sides: a smooth step.
    EXPECT_FLOAT_EQ(curve.evaluate(2.25f), 1.0f - 2.0f * 0.15625f);

    EXPECT_FLOAT_EQ(AnimationCurve::linear().evaluate(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(AnimationCurve::ease_in_out().evaluate(0.25f), 0.15625f);
    EXPECT_EQ(AnimationCurve::constant(0.0f, 1.0f, 4.0f).evaluate(0.7f), 4.0f);
    // A curve without keys gives 0, and a curve with one key gives that key's value at any time
    // tried.
    EXPECT_EQ(AnimationCurve{}.evaluate(1.0f), 0.0f);
    EXPECT_EQ((AnimationCurve{{Keyframe{1.0f, 7.0f}}}.evaluate(-3.0f)), 7.0f);
}

TEST(AnimationCurve, WrapModesContinueOutsideTheKeys) {
    struct Case {
        WrapMode mode;
        float time, value;
    };
    // Keys span [1, 3] with values 0 → 2 along a straight line.
    for (Case c : {Case{WrapMode::clamp, 5.0f, 2.0f},
                   {WrapMode::clamp, -4.0f, 0.0f},
                   {WrapMode::loop, 3.5f, 0.5f},
                   {WrapMode::loop, 6.0f, 1.0f},
                   {WrapMode::loop, 0.5f, 1.5f},
                   {WrapMode::ping_pong, 3.5f, 1.5f},
                   {WrapMode::ping_pong, 5.0f, 0.0f},
                   {WrapMode::ping_pong, 6.0f, 1.0f},
                   {WrapMode::ping_pong, 0.5f, 0.5f}}) {
        // The span is 2 long. At 3.5, loop reads time 1.5 and gives 0.5, while ping_pong runs back
        // to 2.5 and gives 1.5.
        AnimationCurve curve = AnimationCurve::linear(1.0f, 0.0f, 3.0f, 2.0f);
        curve.pre_wrap = c.mode;
        curve.post_wrap = c.mode;
        EXPECT_NEAR(curve.evaluate(c.time), c.value, 1e-5f)
            << eng::wrap_mode_name(c.mode) << " at " << c.time;
    }
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite slope turns the segment into a step: 1 holds right up to the next key, and 5
    // starts exactly on it.
    AnimationCurve steps{{Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 5.0f, inf, 0.0f}}};
    EXPECT_EQ(steps.evaluate(0.99f), 1.0f);
    EXPECT_EQ(steps.evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndValidateNamesKeysOutOfOrder) {
    AnimationCurve curve = AnimationCurve::linear();
    curve.add_key(Keyframe{0.5f, 3.0f});
    ASSERT_EQ(curve.keys.size(), 3u);
    EXPECT_EQ(curve.keys[1].value, 3.0f);
    EXPECT_TRUE(curve.validate().empty());

    // Key 1 has two faults and both are reported, the bad value before the bad order.
    AnimationCurve bad{{Keyframe{0.7f, 0.0f}, Keyframe{0.5f, std::numeric_limits<float>::quiet_NaN()}}};
    std::vector<std::string> problems = bad.validate();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "key 1: value is not a finite number");
    EXPECT_EQ(problems[1], "key 1: time 0.5 is before the time 0.7 of key 0");
}

}  // namespace
