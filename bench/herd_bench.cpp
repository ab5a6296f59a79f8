// The herd scenario H(N) (bench/herd/): one whole frame (30 per second, 5 physics steps every 3
// frames) after 10 s of play, with the heap allocations a steady frame makes. `wk_herd N SECONDS`
// runs the same scenario for the side-by-side comparison with the reference engine.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/alloc_counter.h"
#include "bench/herd/herd_scenario.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/time/headless_driver.h"

namespace {

void BM_HerdFrame(benchmark::State& state) {
    eng::log::set_min_level(eng::log::Level::error);
    herd::Counts counts;
    eng::World world;
    herd::Build(world, static_cast<int>(state.range(0)), counts);
    eng::HeadlessDriver driver(world, 1.0 / 30.0);
    driver.step(300);
    counts = {};
    bench::AllocationCheck allocations(state);
    for (auto _ : state) driver.step(1);
    allocations.Report();
    state.counters["pen"] = static_cast<double>(counts.pen);
    state.counters["picks"] = static_cast<double>(counts.wander_picks + counts.flee_picks);
    world.shutdown();
}
BENCHMARK(BM_HerdFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
