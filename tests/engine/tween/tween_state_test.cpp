/*
 * Checks the arithmetic of a single tween without a scene: the easing shapes, then TweenState for
 * moves, jumps and rotations. The state tests fill in the fields, call advance with a time step
 * and read the returned sample. The ending gets the closest look: the last sample must equal the
 * target exactly, and elapsed time stops at the duration.
 */
#include "engine/tween/tween_state.h"

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/tween/tween_math.h"

namespace {

using namespace eng::tween;

constexpr float kFrame = 1.0f / 30.0f;

TEST(Ease, BuiltInShapesRunFromZeroToOne) {
    for (int k = 0; k <= static_cast<int>(EaseKind::in_out_cubic); ++k) {
        auto kind = static_cast<EaseKind>(k);
        EXPECT_EQ(ease(kind, 0.0f), 0.0f) << ease_kind_name(kind);
        EXPECT_EQ(ease(kind, 1.0f), 1.0f) << ease_kind_name(kind);
        EXPECT_EQ(ease(kind, 3.0f), 1.0f) << ease_kind_name(kind);
    }
    // Out-quad is 1 - (1 - t)², so 1 - 0.25 = 0.75. In-out-cubic starts as 4t³, and 4 × 0.25³ =
    // 0.0625.
    EXPECT_FLOAT_EQ(ease(EaseKind::out_quad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ease(EaseKind::in_quad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ease(EaseKind::in_out_cubic, 0.25f), 0.0625f);
    EXPECT_EQ(Ease{}.kind, EaseKind::out_quad);
    // A curve ease is the curve itself, overshoot included.
    Ease e = Ease::from_curve(eng::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 2.0f));
    EXPECT_FLOAT_EQ(evaluate(e, 0.75f), 1.5f);
}

TEST(TweenState, JumpEndsExactlyAtTheEndAndPeaksHalfwayAtThePower) {
    TweenState jump;
    jump.kind = TweenKind::jump;
    jump.start = glm::vec3(0.1f, 0.3f, -2.7f);
    jump.end = glm::vec3(5.3f, 0.3f, 1.1f);
    jump.jump_power = 2.0f;
    jump.duration = 1.0f;
    jump.ease = Ease::of(EaseKind::linear);

    float peak = -1.0f;
    float peak_time = 0.0f;
    int done_at = -1;
    TweenSample s;
    // The cap of 40 frames ends the loop even if the jump never reports done.
    for (int frame = 1; frame <= 40 && done_at < 0; ++frame) {
        s = jump.advance(kFrame);
        if (s.position.y > peak) {
            peak = s.position.y;
            peak_time = jump.elapsed;
        }
        if (s.done) done_at = frame;
    }
    // One second at 30 frames per second; rounding in the summed steps must not cost an extra
    // frame.
    EXPECT_EQ(done_at, 30);
    EXPECT_EQ(s.position, jump.end);
    // Both ends are at height 0.3, so a power of 2 puts the top at 2.3.
    EXPECT_NEAR(peak, 2.3f, 0.01f);
    EXPECT_NEAR(peak_time, 0.5f, kFrame);

    // With an ease the arc follows the eased progress: the peak is halfway along the path.
    glm::vec3 mid = jump_value(jump.start, jump.end, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, (jump.start.x + jump.end.x) / 2.0f);
    EXPECT_FLOAT_EQ(mid.y, 2.3f);
}

TEST(TweenState, RotationTakesTheShortestArcAndEndsOnTheTarget) {
    TweenState turn;
    turn.kind = TweenKind::rotate;
    turn.start_rotation = eng::mathf::identity_rotation();
    turn.end_rotation = eng::mathf::angle_axis(270.0f, glm::vec3(0.0f, 1.0f, 0.0f));  // = −90°
    turn.duration = 0.5f;
    turn.ease = Ease::of(EaseKind::linear);

    TweenSample half = turn.advance(0.25f);
    EXPECT_FALSE(half.done);
    // The short way round is 90 degrees, so half is 45; the long way would give 135.
    EXPECT_NEAR(eng::mathf::angle(half.rotation, turn.start_rotation), 45.0f, 1e-3f);
    // 0.25 + 0.3 overshoots the 0.5 s duration, and elapsed is held at 0.5.
    TweenSample end = turn.advance(0.3f);
    EXPECT_TRUE(end.done);
    EXPECT_EQ(end.rotation, turn.end_rotation);
    EXPECT_EQ(turn.elapsed, 0.5f);
}

TEST(TweenState, ZeroDurationCompletesAtTheFirstAdvance) {
    TweenState move;
    move.start = glm::vec3(1.0f);
    move.end = glm::vec3(0.1f, 0.2f, 0.3f);
    // The duration is left at its default of zero, so progress cannot simply be elapsed divided by
    // duration: that would be 0 / 0.
    TweenSample s = move.advance(0.0f);
    EXPECT_TRUE(s.done);
    EXPECT_EQ(s.position, move.end);
    EXPECT_EQ(move.progress(), 1.0f);
}

TEST(TweenState, MoveFollowsTheEasedProgress) {
    TweenState move;
    move.end = glm::vec3(0.0f, 0.0f, 8.0f);
    move.duration = 2.0f;  // default ease: out-quad
    // Half the time gives an eased progress of 0.75, and 0.75 × 8 = 6.
    EXPECT_FLOAT_EQ(move.advance(1.0f).position.z, 6.0f);
    // A negative step does not wind the tween back.
    EXPECT_FLOAT_EQ(move.advance(-5.0f).position.z, 6.0f);
}

}  // namespace
