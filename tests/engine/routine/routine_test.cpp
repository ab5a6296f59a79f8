/*
 * Checks when coroutines started on a component run, wait, resume and stop. Starting one runs it
 * at once up to its first real wait, and stepping the harness then resumes it when that wait is
 * over. The routines append numbers to a vector, so its contents show how far they got and in what
 * order. Their life is tied to the host: destroying it or deactivating its object ends them.
 */
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/testing/harness.h"

namespace {

// Adds nothing to the component; it exists so that routines have an owner to be started on.
class Host : public eng::Component {};

// Members are initialised in the order they are declared, so the harness must stay ahead of the
// object, and the object ahead of the host.
struct Fixture : ::testing::Test {
    eng::testing::Harness h;
    eng::SceneObject& obj = h.world().create_object("Host");
    Host& host = obj.add_component<Host>();
    std::vector<int> steps;
};

// A coroutine keeps a reference parameter as a reference, so the vector has to outlive the last
// resume.
eng::Routine Counter(std::vector<int>& out) {
    out.push_back(1);
    co_await eng::next_frame();
    out.push_back(2);
    co_await eng::next_frame();
    out.push_back(3);
}

TEST_F(Fixture, FirstStepRunsAtOnceAndFrameWaitsResumeInLaterFrames) {
    host.start_routine(Counter(steps));
    EXPECT_EQ(steps, std::vector<int>{1});
    h.step();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    h.step();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

eng::Routine Wait(std::vector<int>& out, float s, bool real) {
    if (real) co_await eng::wait_seconds_realtime(s);
    else co_await eng::wait_seconds(s);
    out.push_back(1);
}

TEST_F(Fixture, GameTimeWaitStandsStillAtTimeScaleZeroButRealTimeDoesNot) {
    std::vector<int> game, real;
    host.start_routine(Wait(game, 0.5f, false));
    host.start_routine(Wait(real, 0.5f, true));
    // Set after both waits have begun, so this also covers a wait that is already under way.
    h.world().clock().set_time_scale(0);
    h.run_seconds(1.0);
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(real, std::vector<int>{1});
    h.world().clock().set_time_scale(1);
    // The extra 0.1 s leaves room for the wait to end on a frame boundary.
    h.run_seconds(0.6);
    EXPECT_EQ(game, std::vector<int>{1});
}

TEST_F(Fixture, ZeroWaitEndsWithoutSuspending) {
    host.start_routine(Wait(steps, 0.0f, false));
    // No step is taken before this check, so the routine must have finished inside start_routine.
    EXPECT_EQ(steps, std::vector<int>{1});
}

TEST_F(Fixture, RoutineStoppedWithHostNeverCallsBack) {
    host.start_routine(Wait(steps, 0.1f, false));
    h.world().destroy(host);
    h.run_seconds(1.0);
    EXPECT_TRUE(steps.empty());
}

TEST_F(Fixture, DeactivatingObjectStopsItsRoutinesAndRefusesNewOnes) {
    auto handle = host.start_routine(Wait(steps, 0.1f, false));
    obj.set_active(false);
    EXPECT_FALSE(handle);
    // Reactivating must not revive the stopped routine, although the run below is longer than its
    // wait.
    obj.set_active(true);
    h.run_seconds(0.5);
    EXPECT_TRUE(steps.empty());
    obj.set_active(false);
    // A zero wait would push at once, so the empty vector shows that the body was never entered.
    auto refused = host.start_routine(Wait(steps, 0.0f, false));
    EXPECT_FALSE(refused);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(h.log().contains("inactive", eng::log::Level::error));
}

eng::Routine Inner(std::vector<int>& out, bool wait) {
    out.push_back(10);
    if (wait) co_await eng::next_frame();
    out.push_back(11);
}

eng::Routine Outer(std::vector<int>& out, bool wait) {
    out.push_back(1);
    co_await Inner(out, wait);
    out.push_back(2);
}

// Without a wait, inner and outer finish within start_routine. With one, a single step has to
// finish the inner routine and then carry on with the outer.
TEST_F(Fixture, NestedRoutineRunsInlineAndParentContinuesInSameStep) {
    host.start_routine(Outer(steps, false));
    EXPECT_EQ(steps, (std::vector<int>{1, 10, 11, 2}));
    steps.clear();
    host.start_routine(Outer(steps, true));
    EXPECT_EQ(steps, (std::vector<int>{1, 10}));
    h.step();
    EXPECT_EQ(steps, (std::vector<int>{1, 10, 11, 2}));
}

// The handle is taken by value, so the coroutine holds its own copy while it is suspended.
eng::Routine WaitFor(std::vector<int>& out, eng::RoutineHandle other) {
    co_await eng::wait_for(other);
    out.push_back(99);
}

TEST_F(Fixture, WaitingForStartedRoutineResumesWhenItEnds) {
    auto first = host.start_routine(Wait(steps, 0.2f, false));
    host.start_routine(WaitFor(steps, first));
    h.run_seconds(0.5);
    EXPECT_EQ(steps, (std::vector<int>{1, 99}));
}

TEST_F(Fixture, StopRoutineByHandle) {
    auto handle = host.start_routine(Counter(steps));
    host.stop_routine(handle);
    h.step(3);
    EXPECT_EQ(steps, std::vector<int>{1});
}

// Has no end of its own and runs until its host or the harness ends it. The counter must outlive
// the steps that are run.
eng::Routine PhysicsCounter(int& n) {
    for (;;) {
        co_await eng::next_physics_step();
        ++n;
    }
}

TEST_F(Fixture, PhysicsStepWaitResumesOncePerStep) {
    int n = 0;
    host.start_routine(PhysicsCounter(n));
    // Resuming once per frame would give 1 here. Each pass has to wait for the following physics
    // step, at 0.02 s apiece.
    h.step_frame(0.1);  // five physics steps
    EXPECT_EQ(n, 5);
}

}  // namespace
