/*
 * Pins down the scalar and vector helpers at the inputs where a plain formula goes wrong: the ends
 * of a range, equal bounds, exact halves, vectors close to zero and long time steps. Exact
 * comparison is used where the result must be the very same float, and a tolerance where rounding
 * is allowed.
 */
#include "engine/math/mathf.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace {

using namespace eng::mathf;

TEST(Mathf, LerpClampsAndIsExactAtTheEnds) {
    // The end must come back bit for bit; computing a + (b - a) * t can miss it by a rounding
    // step.
    EXPECT_EQ(lerp(0.1f, 0.3f, 1.0f), 0.3f);
    EXPECT_EQ(lerp(0.1f, 0.3f, 7.0f), 0.3f);
    EXPECT_EQ(lerp(0.1f, 0.3f, -1.0f), 0.1f);
    EXPECT_FLOAT_EQ(lerp_unclamped(0.0f, 2.0f, 1.5f), 3.0f);
    EXPECT_EQ(lerp(glm::vec3(0.1f, -4.0f, 9.0f), glm::vec3(0.3f, 2.0f, 1.0f), 1.0f),
              glm::vec3(0.3f, 2.0f, 1.0f));
}

TEST(Mathf, InverseLerpClampsAndGivesZeroForEqualBounds) {
    EXPECT_FLOAT_EQ(inverse_lerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Reversed bounds work too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(inverse_lerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_EQ(inverse_lerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(inverse_lerp(2.0f, 4.0f, -9.0f), 0.0f);
    // Equal bounds would divide by zero, so the answer is 0 even for a value above them.
    EXPECT_EQ(inverse_lerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(inverse_lerp(3.0f, 3.0f, 5.0f), 0.0f);
}

TEST(Mathf, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float in, out;
    };
    // The last case is 2^23 + 1, where floats have no fraction left: adding 0.5 before a floor
    // would round up to 8388610. For -0.5 the sign of the zero is not checked, since -0 equals 0.
    for (Case c : {Case{0.5f, 0.0f},
                   {1.5f, 2.0f},
                   {2.5f, 2.0f},
                   {3.5f, 4.0f},
                   {-0.5f, 0.0f},
                   {-1.5f, -2.0f},
                   {-2.5f, -2.0f},
                   {2.4999f, 2.0f},
                   {2.5001f, 3.0f},
                   {-7.2f, -7.0f},
                   {8388609.0f, 8388609.0f}}) {
        EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
        EXPECT_EQ(round_half_even(double(c.in)), double(c.out)) << c.in;
    }
}

TEST(Mathf, NormalizeOrZeroTreatsTinyVectorsAsZero) {
    // The cut-off lies between the lengths 9e-6 and 2e-5; below it the result is zero instead of a
    // direction made of noise.
    EXPECT_EQ(normalize_or_zero(glm::vec3(0.0f, 9e-6f, 0.0f)), glm::vec3(0.0f));
    EXPECT_EQ(normalize_or_zero(glm::vec2(0.0f)), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(glm::length(normalize_or_zero(glm::vec3(0.0f, 2e-5f, 0.0f))), 1.0f);
    EXPECT_FLOAT_EQ(normalize_or_zero(glm::vec2(3.0f, -4.0f)).y, -0.8f);
}

TEST(Mathf, MoveTowardsAndClampMagnitudeKeepTheDirection) {
    // The target is 5 away, so a step of 10 lands exactly on it, and a step of 1 covers a fifth of
    // the way.
    EXPECT_EQ(move_towards(glm::vec3(0.0f), glm::vec3(3.0f, 0.0f, 4.0f), 10.0f), glm::vec3(3.0f, 0.0f, 4.0f));
    glm::vec3 step = move_towards(glm::vec3(0.0f), glm::vec3(3.0f, 0.0f, 4.0f), 1.0f);
    EXPECT_FLOAT_EQ(step.x, 0.6f);
    EXPECT_FLOAT_EQ(step.z, 0.8f);
    EXPECT_EQ(move_towards(1.0f, 1.25f, 0.5f), 1.25f);
    EXPECT_EQ(move_towards(1.0f, -3.0f, 0.5f), 0.5f);
    glm::vec2 clamped = clamp_magnitude(glm::vec2(6.0f, 8.0f), 5.0f);
    EXPECT_FLOAT_EQ(clamped.x, 3.0f);
    EXPECT_FLOAT_EQ(clamped.y, 4.0f);
    EXPECT_EQ(clamp_magnitude(glm::vec2(0.3f, 0.4f), 5.0f), glm::vec2(0.3f, 0.4f));
}

TEST(Mathf, AngleBetweenVectorsIsUnsignedDegrees) {
    EXPECT_FLOAT_EQ(angle(glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 5.0f)), 90.0f);
    EXPECT_FLOAT_EQ(angle(glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, -5.0f)), 90.0f);
    EXPECT_FLOAT_EQ(angle(glm::vec2(1.0f, 0.0f), glm::vec2(-2.0f, 0.0f)), 180.0f);
    EXPECT_NEAR(angle(glm::vec2(1.0f, 1.0f), glm::vec2(0.0f, 1.0f)), 45.0f, 1e-4f);
    // A zero vector has no direction; the result is 0 and not NaN.
    EXPECT_EQ(angle(glm::vec2(0.0f), glm::vec2(0.0f, 1.0f)), 0.0f);
}

TEST(Mathf, ApproximatelyIsRelativeAndHasAnAbsoluteFloorNearZero) {
    EXPECT_TRUE(approximately(0.0f, 5e-7f));
    EXPECT_FALSE(approximately(0.0f, 1e-5f));
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(approximately(1e6f, 1e6f + 4.0f));
    EXPECT_TRUE(approximately(0.1f + 0.2f, 0.3f));
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float x = 0.0f;
    float v = 0.0f;
    float previous = x;
    for (int i = 0; i < 300; ++i) {
        // The velocity is passed by reference and carries over from step to step, so a caller must
        // keep one for each smoothed value.
        x = smooth_damp(x, 10.0f, v, 0.3f, 1.0f / 30.0f);
        ASSERT_LE(x, 10.0f) << "step " << i;
        ASSERT_GE(x, previous) << "step " << i;
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);

    // A large step would jump past the target: it stops on it instead.
    glm::vec3 p(0.0f);
    glm::vec3 vel(0.0f, 0.0f, 50.0f);
    p = smooth_damp(p, glm::vec3(0.0f, 0.0f, 1.0f), vel, 0.1f, 0.5f);
    EXPECT_EQ(p, glm::vec3(0.0f, 0.0f, 1.0f));
    // The velocity is cleared as well, or the next step would set off past the target again.
    EXPECT_EQ(vel, glm::vec3(0.0f));
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    glm::vec2 p(0.0f);
    glm::vec2 vel(0.0f);
    const float dt = 0.02f;
    for (int i = 0; i < 50; ++i) {
        glm::vec2 next = smooth_damp(p, glm::vec2(100.0f, 0.0f), vel, 0.5f, dt, 2.0f);
        // One step may cover at most 2 * 0.02 = 0.04; the factor 1.001 allows for rounding.
        ASSERT_LE(glm::length(next - p), 2.0f * dt * 1.001f) << "step " << i;
        p = next;
    }
    // The 50 steps last one second, so the limit is a distance of 2; passing 1 shows that the cap
    // does not stall the motion.
    EXPECT_GT(p.x, 1.0f);
}

}  // namespace
