/*
 * Starts delayed, repeating, moving and interpolating coroutines on a host component and steps the
 * harness to see when they act. Functions that take a host start the routine themselves, while
 * those without one return a routine for start_routine. Results show in a call counter and in
 * transforms. The step counts follow from a frame of about 0.033 s, and several durations are
 * picked to fall between two frames, so that rounding cannot change the frame on which they end.
 */
#include "foundation/generic_coroutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/testing/harness.h"
#include "engine/time/clock.h"

namespace {

using Tarnwick::Utils::GenericCoroutines;

// Adds nothing to Component; it only gives the routines an owner to run on.
struct Host : eng::Component {};

struct Coroutines : ::testing::Test {
    eng::testing::Harness h;  // 30 frames per second
    // Initialised from h, so it must stay declared after it.
    Host& host = h.world().create_object("Host").add_component<Host>();
    int calls = 0;
    GenericCoroutines::Callback Count() {
        return [this] { ++calls; };
    }
    eng::Transform& Object(const char* name, glm::vec3 at = glm::vec3(0.0f)) {
        auto& o = h.world().create_object(name);
        o.transform().set_position(at);
        return o.transform();
    }
};

// A tolerance of 0 asks for the exact value.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Coroutines, GameTimeDelayWaitsWhileTimeStandsStillRealTimeDelayDoesNot) {
    int game = 0, real = 0;
    // A scale of 0 stops game time, while each step still advances real time.
    eng::time::set_time_scale(0.0f);
    GenericCoroutines::DoAfterTime(0.1f, [&] { ++game; }, &host);
    GenericCoroutines::DoAfterRealTime(0.1f, [&] { ++real; }, &host);
    h.step(2);
    EXPECT_EQ(real, 0);
    h.step(2);  // 4 frames of 1/30 s: past 0.1 s of real time
    EXPECT_EQ(real, 1);
    h.step(30);
    EXPECT_EQ(game, 0);
    eng::time::set_time_scale(1.0f);
    // The stopped frames did not count towards the game delay, so it needs four frames of its own:
    // 4 / 30 = 0.133 s, past 0.1 s.
    h.step(4);
    EXPECT_EQ(game, 1);
}

TEST_F(Coroutines, DelayOfZeroOrLessCallsBackAtOnce) {
    GenericCoroutines::DoAfterTime(0.0f, Count(), &host);
    // No step has run, so the callback came from inside the call itself.
    EXPECT_EQ(calls, 1);
    GenericCoroutines::DoAfterRealTime(-1.0f, Count(), &host);
    EXPECT_EQ(calls, 2);
    GenericCoroutines::DoAfterTime(0.0f, nullptr, &host);  // no callback: nothing to call
}

TEST_F(Coroutines, MissingOrDestroyedHostNeverCallsBack) {
    // Made while the host is alive, so it can still be passed on after the destruction, where a
    // plain pointer would dangle.
    const GenericCoroutines::Host held(&host);
    // A delay of 0 would call back at once on a living host, but without a host even that is
    // dropped.
    GenericCoroutines::DoAfterTime(0.0f, Count(), nullptr);
    GenericCoroutines::DoAfterTime(0.1f, Count(), held);
    h.world().destroy(host.scene_object());
    h.step();
    GenericCoroutines::DoAfterTime(0.0f, Count(), held);  // host gone now
    h.step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(h.log().count(eng::log::Level::error), 0u);
}

TEST_F(Coroutines, StoppedRoutineNeverCallsBack) {
    auto handle = host.start_routine(GenericCoroutines::DoAfterTimeCoroutine(0.1f, Count()));
    h.step();
    host.stop_routine(handle);
    auto wrapped = host.start_routine(GenericCoroutines::DoAfterTime(0.1f, Count()));
    h.step();
    // Deactivating the host's object is the second way to end a routine; the handle then tests
    // false, as after a normal end.
    host.scene_object().set_active(false);
    h.step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(wrapped);
}

TEST_F(Coroutines, WrapperBehavesLikeItsInnerRoutine) {
    // 0.09 s falls between two frames (0.067 s) and three (0.1 s), so the third frame is the one
    // that calls back.
    auto handle = host.start_routine(GenericCoroutines::DoAfterTime(0.09f, Count()));
    h.step(2);
    EXPECT_EQ(calls, 0);
    h.step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle);
}

TEST_F(Coroutines, RepeatingCallStartsOneIntervalInAndNegativeIntervalRunsOncePerFrame) {
    int everyTenth = 0;
    host.start_routine(GenericCoroutines::DoEveryXSecondsCoroutine(0.1f, [&] { ++everyTenth; }));
    auto handle = host.start_routine(GenericCoroutines::DoEveryXSecondsCoroutine(-5.0f, Count()));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(everyTenth, 0);
    h.step(30);  // one second
    EXPECT_EQ(calls, 30);
    // 0.1 s is just three frames, where rounding can push a wait into a fourth, so a range is
    // accepted instead of exactly 10.
    EXPECT_GE(everyTenth, 8);
    EXPECT_LE(everyTenth, 10);
    EXPECT_TRUE(handle);  // never ends by itself
}

TEST_F(Coroutines, MoveToFollowsAMovingTargetAndCallsBackOneStepAfterArrival) {
    auto& obj = Object("Obj");
    auto& target = Object("Target", {10, 0, 0});
    const glm::vec3 offset(0, 1, 0);
    // 0.48 s falls between 14 frames (0.467 s) and 15 (0.5 s), so the move arrives in the
    // fifteenth frame, the last of the 7 + 8 steps below.
    GenericCoroutines::MoveTo(&obj, 0.48f, &target, offset, Count(), &host);
    h.step(7);  // about 0.23 s
    // At constant speed x would be near 10 × 0.233 / 0.48 = 4.9; the bounds are loose around that.
    EXPECT_GT(obj.position().x, 3.0f);
    EXPECT_LT(obj.position().x, 6.0f);
    target.set_position({0, 0, 20});
    h.step(8);  // elapsed passes 0.48 s in this frame: on the goal, no callback yet
    ExpectNear(obj.position(), glm::vec3(0, 0, 20) + offset);
    EXPECT_EQ(calls, 0);
    // The step after arrival places the object on the target once more before it calls back, so a
    // late move of the target still counts.
    target.set_position({0, 0, 30});
    h.step();
    ExpectNear(obj.position(), glm::vec3(0, 0, 30) + offset);
    EXPECT_EQ(calls, 1);
}

TEST_F(Coroutines, MoveToWithNoTimePlacesAndCallsBackAtOnce) {
    auto& obj = Object("Obj");
    auto& target = Object("Target", {1, 2, 3});
    GenericCoroutines::MoveTo(&obj, 0.0f, &target, Count(), &host);
    ExpectNear(obj.position(), {1, 2, 3});
    EXPECT_EQ(calls, 1);
}

TEST_F(Coroutines, MoveEndsSilentlyWhenObjectOrTargetIsDestroyed) {
    auto& obj = Object("Obj");
    auto& target = Object("Target", {4, 0, 0});
    auto& obj2 = Object("Obj2");
    GenericCoroutines::MoveTo(&obj, 0.2f, &target, Count(), &host);
    GenericCoroutines::MoveTo(&obj2, 0.2f, &Object("Doomed"), Count(), &host);
    h.step();
    h.world().destroy(obj.scene_object());
    // The first move has lost its object and the second now loses its target. The 20 frames that
    // follow are well past 0.2 s, so a callback would have come by then.
    h.world().destroy(*h.world().find_by_name("Doomed"));
    h.step(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(Coroutines, MoveAndRotateTurnsWhileMovingButNotInTheFinalStep) {
    auto& obj = Object("Obj");
    auto& target = Object("Target", {1, 0, 0});
    const glm::quat quarter = eng::rotation::from_euler_degrees({0, 90, 0});
    target.set_rotation(quarter);
    GenericCoroutines::MoveAndRotateTo(&obj, 0.09f, &target, Count(), &host);
    h.step(3);  // elapsed passes 0.09 s: the rotation now equals the target's
    const glm::quat reached = obj.rotation();
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(reached, quarter)), 1.0f, 1e-5f);
    target.set_rotation(eng::rotation::from_euler_degrees({0, 180, 0}));
    h.step();
    EXPECT_EQ(calls, 1);
    // Exact equality: the last step leaves the rotation alone although the target has turned to
    // 180 degrees.
    EXPECT_EQ(obj.rotation(), reached);
}

TEST_F(Coroutines, InterpolationWithInvalidInputNeitherMovesNorCallsBack) {
    auto& obj = Object("Obj", {1, 1, 1});
    const std::vector<glm::vec3> one{{5, 0, 0}};
    struct Case {
        float time;
        std::vector<glm::vec3> points;
    };
    // Three times that are not above zero, the last being not a number, and then a good time with
    // no points.
    for (const Case& c : {Case{0.0f, one}, Case{-1.0f, one}, Case{std::nanf(""), one}, Case{1.0f, {}}}) {
        host.start_routine(GenericCoroutines::InterpolateCoroutine(&obj, c.time, Count(), c.points));
        // 40 frames are 1.33 s, longer than the longest time among the cases.
        h.step(40);
    }
    auto& gone = Object("Gone");
    h.world().destroy(gone.scene_object());
    h.step();
    GenericCoroutines::Interpolate(nullptr, 1.0f, Count(), &host, one);
    h.step(40);
    ExpectNear(obj.position(), {1, 1, 1});
    EXPECT_EQ(calls, 0);
}

TEST_F(Coroutines, InterpolationFollowsTheBezierCurveAndEndsOnTheLastPoint) {
    auto& line = Object("Line");
    auto& curve = Object("Curve");
    const glm::vec3 a(0, 10, 0), b(10, 0, 0);
    // One point gives a straight line from where the object stands. With two, the first only pulls
    // the path towards itself and the second is the end.
    GenericCoroutines::Interpolate(&line, 1.0f, nullptr, &host, std::vector<glm::vec3>{b});
    GenericCoroutines::Interpolate(&curve, 1.0f, Count(), &host, std::vector<glm::vec3>{a, b});
    h.step(15);  // t = 0.5
    ExpectNear(line.position(), {5, 0, 0}, 1e-3f);
    // Quadratic Bézier from the origin pulled towards a: 0.25·P0 + 0.5·a + 0.25·b.
    ExpectNear(curve.position(), 0.5f * a + 0.25f * b, 1e-3f);
    h.step(20);
    // The end is set to the last point itself and not left to rounding, hence the tolerance of 0.
    ExpectNear(curve.position(), b, 0.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Coroutines, TransformFormOfInterpolateTakesThePositionsAtTheCall) {
    auto& obj = Object("Obj");
    auto& point = Object("Point", {3, 0, 0});
    GenericCoroutines::Interpolate(&obj, 0.2f, Count(), &host, std::vector<eng::Transform*>{&point});
    // Moving the point after the call must not matter, since its position was already taken.
    point.set_position({-50, 0, 0});
    h.step(10);
    ExpectNear(obj.position(), {3, 0, 0}, 0.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Coroutines, WaitsEndAtTheFirstFrameAtOrPastTheirTime) {
    bool done = false;
    struct Waiter {
        // The flag is a parameter, so the coroutine frame keeps the reference; a lambda's captures
        // would live in the lambda object instead. The flag itself must outlive the routine.
        static eng::Routine Run(bool& flag) {
            co_await GenericCoroutines::WaitForSeconds(0.0f);
            co_await GenericCoroutines::WaitForSecondsRealtime(0.1f);
            flag = true;
        }
    };
    host.start_routine(Waiter::Run(done));
    // Two frames are 0.067 s and four are 0.133 s, on either side of the 0.1 s wait.
    h.step(2);
    EXPECT_FALSE(done);
    h.step(2);
    EXPECT_TRUE(done);
}

}  // namespace
