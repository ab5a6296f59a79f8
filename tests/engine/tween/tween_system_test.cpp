/*
 * Runs tweens on a real scene object through the harness and checks when they finish, what they
 * leave behind and when callbacks fire. A tween is started by a free function that returns a
 * handle, and its ease and completion callback are set on that handle before the next step.
 * Stepping the harness then advances the tweens, which write the target's transform. The tests
 * compare that transform, the callbacks that ran and the number of tweens still active.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween.h"

namespace {

namespace tween = eng::tween;

// The target is a reference into the harness's world, so the harness has to be declared first.
struct Tweens : ::testing::Test {
    eng::testing::Harness h;  // 30 frames per second
    eng::SceneObject& target = h.world().create_object("Target");
};

TEST_F(Tweens, ConcurrentMoveAndRotationOfOneTargetBothComplete) {
    const glm::quat turned = eng::mathf::from_euler({0.0f, 90.0f, 0.0f});
    int moved = 0, rotated = 0;
    tween::move(target, {3, 0, 4}, 0.5f).on_complete([&] { ++moved; });
    tween::rotate(target, turned, 1.0f).set_ease(tween::EaseKind::linear).on_complete([&] { ++rotated; });

    h.step(15);  // 0.5 s: the move is done, the rotation half way
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(rotated, 0);
    EXPECT_EQ(target.transform().position(), glm::vec3(3, 0, 4));
    EXPECT_NEAR(eng::mathf::angle(target.transform().rotation(), turned), 45.0f, 0.5f);

    // The rotation is due to end on frame 30; this goes to 31, which leaves a frame for rounding
    // in the summed time.
    h.step(16);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(rotated, 1);
    EXPECT_LT(eng::mathf::angle(target.transform().rotation(), turned), 1e-3f);
    EXPECT_EQ(target.transform().position(), glm::vec3(3, 0, 4));  // the rotation left it alone
    EXPECT_EQ(h.world().system<tween::TweenSystem>().active_count(), 0u);
}

TEST_F(Tweens, JumpLandsExactlyOnItsEndAfterOneArc) {
    target.transform().set_position({0.1f, 0.3f, -2.7f});
    const glm::vec3 end{5.3f, 0.7f, 1.1f};
    bool landed = false;
    tween::jump(target, end, 2.0f, 0.7f).on_complete([&] { landed = true; });
    std::vector<float> heights{target.transform().position().y};
    while (!landed) {
        // 0.7 s is about 21 frames, so this stops the loop if the jump never lands.
        ASSERT_LT(heights.size(), 100u);
        h.step();
        heights.push_back(target.transform().position().y);
    }
    // Counts how often the height switches between falling and not falling from one frame to the
    // next.
    int turns = 0;  // one arc: up, then down
    for (std::size_t i = 2; i < heights.size(); ++i)
        turns += (heights[i] - heights[i - 1] < 0) != (heights[i - 1] - heights[i - 2] < 0);
    EXPECT_EQ(turns, 1);
    const float peak = *std::max_element(heights.begin(), heights.end());
    EXPECT_EQ(target.transform().position(), end);  // exactly, not nearly
    // The straight line is 0.5 high on average and the arc adds about 2 at its middle, so asking
    // for more than 2.0 leaves room for frames that miss the exact top.
    EXPECT_GT(peak, 0.5f * (0.3f + 0.7f) + 1.5f);   // well above the straight line
}

TEST_F(Tweens, DestroyedTargetEndsWithoutItsCallback) {
    int called = 0;
    tween::Tween t = tween::move(target, {10, 0, 0}, 0.2f).on_complete([&] { ++called; });
    // Two of about six frames, so the tween is still running when its target is destroyed.
    h.step(2);
    EXPECT_TRUE(t.is_active());
    h.world().destroy(target);  // takes effect at the end of the frame
    h.step(20);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(t.is_active());
    EXPECT_EQ(h.world().system<tween::TweenSystem>().active_count(), 0u);
}

TEST_F(Tweens, CompletionMayDeactivateChainAndDestroyAndTweensRunWhileInactive) {
    std::vector<std::string> steps;
    // The callback changes the system while it is being called from it: it deactivates the target
    // and starts a new tween, whose own callback destroys the target.
    tween::local_move(target, {1, 0, 0}, 0.1f).set_ease(tween::EaseKind::linear).on_complete([&] {
        steps.push_back("moved");
        target.set_active(false);
        // Starts from where the first one ended, and runs although the target is inactive.
        tween::local_jump(target, {1, 0, 2}, 1.0f, 0.1f).on_complete([&] {
            steps.push_back("jumped");
            EXPECT_EQ(target.transform().local_position(), glm::vec3(1, 0, 2));
            h.world().destroy(target);
        });
    });
    h.step(10);
    EXPECT_EQ(steps, (std::vector<std::string>{"moved", "jumped"}));
    EXPECT_EQ(h.world().find_system<tween::TweenSystem>()->active_count(), 0u);
}

TEST_F(Tweens, HandleSetsEaseAndCompletionBeforeTheFirstUpdate) {
    // A curve ease that overshoots to 2 half way and comes back to 1.
    eng::AnimationCurve overshoot{{eng::Keyframe{0, 0}, eng::Keyframe{0.5f, 2}, eng::Keyframe{1, 1}}};
    tween::Tween t = tween::move(target, {1, 0, 0}, 1.0f);
    t.set_ease(overshoot);
    h.step(15);
    // 15 frames are half of the 1 s duration, where the curve has its key of value 2.
    EXPECT_NEAR(target.transform().position().x, 2.0f, 1e-4f);
    t.kill();
    h.step(30);
    EXPECT_NEAR(target.transform().position().x, 2.0f, 1e-4f);  // killed: stays, no completion
    EXPECT_FALSE(t.is_active());
    t.on_complete([] { FAIL(); }).set_ease(tween::EaseKind::linear);  // ended handles do nothing
    h.step();
}

TEST_F(Tweens, NonFiniteSettingsAreRefusedWithAnError) {
    // A refused move still returns a handle, just an inactive one.
    tween::Tween t = tween::move(target, {std::nanf(""), 0, 0}, 1.0f);
    EXPECT_FALSE(t.is_active());
    EXPECT_TRUE(h.log().contains("[Tween] move of 'Target' refused"));
}

}  // namespace
