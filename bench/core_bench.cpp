// The runtime's own costs: hook dispatch, routine resumption, and allocations in a steady frame.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/routine/routine.h"
#include "engine/time/headless_driver.h"

namespace {

// Five component types with different hooks, so the frame walks a mixed population.
struct Idle : eng::Component {};
// Each hook below does one tiny update, so the time measured is mostly the dispatch.
struct FrameA : eng::Component {
    int n = 0;
    void on_frame() override { ++n; }
};
struct FrameB : eng::Component {
    float x = 0;
    void on_frame() override { x += 1.0f; }
};
struct Physics : eng::Component {
    int n = 0;
    void on_physics_step() override { ++n; }
};
struct Late : eng::Component {
    int n = 0;
    void on_late_frame() override { ++n; }
};

// Runs during static initialization, so these types are registered before main starts a benchmark.
// The returned value only gives the constant something to hold.
const bool registered = [] {
    eng::register_type<Idle>("Bench.Idle", eng::TypeKind::component);
    eng::register_type<FrameA>("Bench.FrameA", eng::TypeKind::component);
    eng::register_type<FrameB>("Bench.FrameB", eng::TypeKind::component);
    eng::register_type<Physics>("Bench.Physics", eng::TypeKind::component);
    eng::register_type<Late>("Bench.Late", eng::TypeKind::component);
    return true;
}();

// Deals the types out in turn: 10,000 objects give 2,000 of each, interleaved rather than grouped.
void populate(eng::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        auto& o = world.create_object("Thing");
        switch (i % 5) {
            case 0: o.add_component<Idle>(); break;
            case 1: o.add_component<FrameA>(); break;
            case 2: o.add_component<FrameB>(); break;
            case 3: o.add_component<Physics>(); break;
            default: o.add_component<Late>(); break;
        }
    }
}

// One frame over 10,000 components of mixed types; reports the cost per component.
void BM_Lifecycle_FrameOf10kMixedComponents(benchmark::State& state) {
    eng::log::set_print(false);
    eng::World world;
    populate(world, 10000);
    eng::HeadlessDriver driver(world, 0.02);  // one physics step per frame
    // Gets first-frame work out of the way, so that the reading below starts from a steady state.
    driver.step(3);
    const auto before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        driver.step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
    // The inverted rate is the time per component, in seconds: frames of 500 microseconds over
    // 10,000 components give 5e-8, shown as 50n.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(frames) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Lifecycle_FrameOf10kMixedComponents)->Unit(benchmark::kMicrosecond);

// One frame of 10,000 idle components: nothing to call, nothing to allocate.
void BM_Lifecycle_SteadyFrameOf10kIdleComponents(benchmark::State& state) {
    eng::log::set_print(false);
    eng::World world;
    // Idle overrides no hook, so what remains is the frame's fixed cost with many objects present.
    for (int i = 0; i < 10000; ++i) world.create_object("Idle").add_component<Idle>();
    eng::HeadlessDriver driver(world);
    driver.step(3);
    const auto before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        driver.step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_Lifecycle_SteadyFrameOf10kIdleComponents)->Unit(benchmark::kMicrosecond);

// Owns the routines below and has no hooks of its own.
struct Host : eng::Component {};

// Never finishes, so one coroutine serves every pass and no new one is started while timing. `n`
// is kept by reference across each wait and must outlive the last resume.
eng::Routine Forever(std::int64_t& n) {
    for (;;) {
        ++n;
        co_await eng::next_frame();
    }
}

// 1,000 routines waiting one frame each; reports the cost of one resume.
void BM_Routine_Resume(benchmark::State& state) {
    eng::log::set_print(false);
    eng::World world;
    auto& host = world.create_object("Host").add_component<Host>();
    std::int64_t resumed = 0;
    for (int i = 0; i < 1000; ++i) host.start_routine(Forever(resumed));
    eng::HeadlessDriver driver(world);
    // Brings all the routines to their wait before anything is measured.
    driver.step(2);
    const auto before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Calls the scheduler directly instead of stepping the driver, which keeps hooks and
        // systems out of the timing. The clock must then be moved by hand, here by a thirtieth of
        // a second.
        world.routines().resume(eng::RoutineScheduler::Phase::frame, world.clock());
        world.clock().advance(1.0 / 30.0);
        ++frames;
    }
    // Counts 1,000 resumes per pass, one for each routine: a pass of 20 microseconds comes out as
    // 20n.
    state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(frames) * 1000,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_pass"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
    // Makes the count observable, so the increments cannot be dropped as unused.
    benchmark::DoNotOptimize(resumed);
}
BENCHMARK(BM_Routine_Resume)->Unit(benchmark::kMicrosecond);

}  // namespace
