// The default farm in steady state: one whole frame (input, physics steps, navigation, routines,
// and with the bot its decisions and touches): frames and game seconds per wall second, and the
// heap allocations a frame makes (a steady frame must make none). Without the bot nobody herds or
// serves: sheep wander, customers come and wait, which shows what the bot's own work costs.
//
// The stress farms are the same farm, with the bot, and 500, 1,000 or 2,000 more white sheep put
// on its field at the start.
//
// Every farm here is a returning player's: the tutorial is stored as done before the scene is
// built (its key holds the step count), so the measured frames are the plain farm, not tutorial
// steps with their arrows and camera.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "bench/alloc_counter.h"
#include "bench/farm_boot.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/data/instantiate.h"
#include "engine/input/input_step.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/static_registry.h"
#include "engine/platform/prefs.h"
#include "engine/time/headless_driver.h"
#include "tutorial/tutorial.h"

#ifndef WK_CONTENT_DIR
#define WK_CONTENT_DIR "content"
#endif

namespace {

// Puts `n` white sheep at seeded random points of the field (x in [-11, 11], z in [11, 29]).
void AddSheep(eng::World& world, eng::AssetDatabase& assets, int n) {
    const eng::SceneObject* sheep = assets.find_template("sheep-white");
    eng::SceneObject* flock = world.find_by_name("Flock");
    eng::Random rng(20240601);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 at(rng.range_float(-11, 11), 0, rng.range_float(11, 29));
        eng::instantiate(*sheep, at, glm::quat(1, 0, 0, 0), flock ? &flock->transform() : nullptr);
    }
}

// Stores every tutorial of the content as done (the key is shared by all of them).
void SkipTutorial(const eng::AssetDatabase& assets) {
    std::vector<Tarnwick::Tutorials::Tutorial*> tutorials;
    assets.all_of_type(tutorials);
    int steps = 0;
    for (const Tarnwick::Tutorials::Tutorial* tutorial : tutorials)
        steps = std::max(steps, static_cast<int>(tutorial->Steps().size()));
    eng::prefs::set_int(Tarnwick::Tutorials::Tutorial::TutorialDoneKey, steps);
}

// Idle, a steady frame allocates nothing. With the bot, customers are still made by copying their
// character for each visit and destroyed when they leave (about a hundred allocations a customer,
// one customer every few seconds; bench/README.md lists what is left): the check holds the bot's
// farm at what it reached, 0.23-0.31 per frame in runs of about a minute. The stress farms keep the
// plain check.
constexpr double kBotFrameAllocationCeiling = 0.4;

void FarmFrames(benchmark::State& state, bool withBot, int extraSheep) {
    const std::filesystem::path data = bench::fresh_farm_process("wk-farm-bench");
    {
        eng::World world;
        eng::AssetDatabase assets(world);
        bench::build_farm(world, assets, SkipTutorial);
        if (extraSheep > 0) AddSheep(world, assets, extraSheep);
        if (withBot) world.create_object("Autoplay").add_component<app::autoplay::AutoplayBot>();
        eng::HeadlessDriver driver(world);
        driver.run_seconds(120.0);  // past the start: sheep out, machine and customers going
        std::int64_t frames = 0;
        bench::AllocationCheck allocations(state, withBot && extraSheep == 0 ? kBotFrameAllocationCeiling : 0.0);
        for (auto _ : state) {
            driver.step(1);
            ++frames;
        }
        allocations.Report();
        // Frames per wall second, and game seconds per wall second (each frame is 1/30 s).
        state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        state.counters["real_time_factor"] =
            benchmark::Counter(static_cast<double>(frames) * driver.frame_time(), benchmark::Counter::kIsRate);
        state.counters["objects"] = static_cast<double>(world.objects().size());
        world.shutdown();
    }
    eng::static_registry::reset_all();
    std::filesystem::remove_all(data);
}
void BM_FarmFrameWithAutoplay(benchmark::State& state) { FarmFrames(state, true, 0); }
void BM_FarmFrameIdle(benchmark::State& state) { FarmFrames(state, false, 0); }
void BM_StressFarmFrame(benchmark::State& state) { FarmFrames(state, true, static_cast<int>(state.range(0))); }
BENCHMARK(BM_FarmFrameWithAutoplay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FarmFrameIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StressFarmFrame)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
