/*
 * Tests a seedable random generator, both as separate objects and as the shared global one.
 * Sequences are compared draw by draw where they must repeat, while ranges and distributions are
 * checked over thousands of draws. Those statistical tests use fixed seeds, so their results
 * repeat from run to run and the tolerances can't fail by chance on one run alone.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/platform/static_registry.h"

namespace {

using eng::Random;

TEST(Random, MatchesThePcg32ReferenceSequence) {
    // The published PCG32 demo: seed 42 on stream 54.
    Random r(42u, 54u);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t e : expected) EXPECT_EQ(r.next_u32(), e);
}

// A mix of every draw, as a fingerprint of a generator's sequence.
std::vector<float> draws(Random& r) {
    std::vector<float> out;
    // The kinds of draw always come in the same order, so two generators in the same state give
    // equal lists.
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(r.range_int(-50, 50)));
        out.push_back(r.range_float(0.0f, 6.2831855f));
        const glm::quat q = r.rotation();
        out.insert(out.end(), {q.x, q.y, q.z, q.w});
        const glm::vec2 p = r.inside_unit_circle();
        out.insert(out.end(), {p.x, p.y});
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameDrawsAndResetRestoresTheDefaultSeed) {
    eng::random::seed(1234);
    const auto first = draws(eng::random::global());
    eng::random::seed(1234);
    EXPECT_EQ(draws(eng::random::global()), first);
    eng::random::seed(1235);
    EXPECT_NE(draws(eng::random::global()), first);

    eng::static_registry::reset_all();
    // A default-constructed generator starts from the default seed, which is what the reset must
    // bring back to the global one.
    Random fresh;
    EXPECT_EQ(draws(eng::random::global()), draws(fresh));
}

// The upper bound is excluded, so {0, 1} can only give 0. From INT_MIN to INT_MAX the width is
// 4294967295, which doesn't fit in an int, so the range has to be computed without signed
// overflow.
TEST(Random, RangeIntStaysInItsHalfOpenRangeAndReachesEveryValue) {
    Random r(7);
    struct Case {
        int a, b;
    };
    for (const auto& c : {Case{0, 1}, Case{0, 3}, Case{-5, 5}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 2, INT_MAX}}) {
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range_int(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
        }
    }
    // An empty or reversed range returns the first argument.
    EXPECT_EQ(r.range_int(5, 5), 5);
    EXPECT_EQ(r.range_int(9, 2), 9);

    // Roughly equal counts over a small range (a bias test, loose on purpose).
    int counts[3] = {};
    for (int i = 0; i < 30000; ++i) ++counts[r.range_int(0, 3)];
    // The standard deviation of a count is about 82, from the root of 30000 * 1/3 * 2/3, so 400
    // allows nearly five of them.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
}

// Unlike the integer range, the upper bound is allowed here, reversed bounds work, and equal
// bounds give that value.
TEST(Random, RangeFloatStaysInsideBothBoundsInEitherOrder) {
    Random r(8);
    struct Case {
        float a, b;
    };
    for (const auto& c : {Case{0.0f, 1.0f}, Case{0.1f, 0.7f}, Case{-3.0f, -2.9f}, Case{5.0f, 1.0f}, Case{2.0f, 2.0f}}) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 5000; ++i) {
            const float v = r.range_float(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    double sum = 0;
    for (int i = 0; i < 20000; ++i) sum += r.value();
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(Random, RotationsAreUnitAndSpreadEvenly) {
    Random r(9);
    glm::vec3 mean(0.0f);
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const glm::quat q = r.rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // If some directions were favoured, the sum of the rotated vectors would drift that way;
        // even coverage makes them cancel.
        mean += q * glm::vec3(0.0f, 0.0f, 1.0f);
    }
    mean /= static_cast<float>(n);
    EXPECT_LT(glm::length(mean), 0.03f);  // rotated forward vectors cover the sphere evenly
}

TEST(Random, PointsInsideTheUnitCircleFillItEvenly) {
    Random r(10);
    int inner = 0;
    glm::vec2 mean(0.0f);
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p = r.inside_unit_circle();
        ASSERT_LE(glm::length(p), 1.0f);
        inner += glm::length(p) < 0.5f;
        mean += p;
    }
    // The half-radius disc has 0.5 * 0.5 = 0.25 of the area. Drawing the radius uniformly would
    // put about half of the points in it.
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.25, 0.015);  // area, not radius, is uniform
    EXPECT_LT(glm::length(mean / static_cast<float>(n)), 0.02f);
}

// The two are created back to back, so they must differ even if the clock has barely moved.
TEST(Random, ClockSeededGeneratorsDiffer) {
    Random a = Random::from_clock();
    Random b = Random::from_clock();
    EXPECT_NE(draws(a), draws(b));
}

}  // namespace
