// The farm's feedback in steady state: frames of the default farm in which a coin is collected
// every few frames — its "+N" pop, its coin streaming to the counter and a burst of sprites, the counter counting and
// punching, the coin sound and the light tap — and a purchase's burst, sound and punch now and
// then. `effect_allocs_per_frame` is what those effects add to a plain frame's heap allocations
// once their pools and routines are warm.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "bench/alloc_counter.h"
#include "bench/farm_boot.h"
#include "economy/coin_spawner.h"
#include "economy/currency_hud.h"
#include "economy/currency_ui_2d_explosion.h"
#include "economy/currency_ui_flying_coins.h"
#include "economy/currency_ui_text_punch.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/input_step.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/static_registry.h"
#include "engine/time/headless_driver.h"
#include "game/farm_feedback.h"

#ifndef WK_CONTENT_DIR
#define WK_CONTENT_DIR "content"
#endif

namespace {

using namespace Tarnwick::ForgewellFramework::CoinUI;

enum : std::int64_t {
    kNone = 0,
    kPop = 1,
    kFlight = 2,
    kSoundAndTap = 4,
    kCounter = 8,
    kLevelUp = 16,
    kStream = 32,
    kAll = 63
};

void FeedbackFrames(benchmark::State& state) {
    bench::fresh_farm_process("wk-feedback-bench");
    {
        eng::World world;
        eng::AssetDatabase assets(world);
        bench::build_farm(world, assets);
        eng::HeadlessDriver driver(world);
        driver.run_seconds(60.0);
        CurrencyHUD* hud = world.find_first<CurrencyHUD>();
        auto* levelUp = world.find_first<Tarnwick::Woldkeep::LevelUpEffect>();
        const glm::vec3 pile(3, 0, 4);
        int shown = 0;
        const auto which = state.range(0);
        auto effects = [&](std::int64_t frame) {
            if (frame % 6 == 0) {  // a coin collected: five a second
                if (which & kPop) CurrencyUITextPunch::PlayAnimationWorld(5, "coin", &pile);
                if (which & kFlight) CurrencyUI2DExplosion::PlayAnimationWorld(5, pile);
                if (which & kStream) CurrencyUIFlyingCoins::PlayAnimationWorld(1, &pile);
                if (which & kSoundAndTap) {
                    Tarnwick::Woldkeep::CoinSpawner::OnCoinGrabbed.raise();
                    Tarnwick::Woldkeep::CoinSpawner::OnCoinGotToPlayer.raise();
                }
                if ((which & kCounter) && hud) hud->CurrencyChanged(shown, shown + 5);
                shown += 5;
            }
            if ((which & kLevelUp) && frame % 90 == 0 && levelUp) levelUp->Play();  // a purchase every 3 s
        };
        // Warm up: the sprite pool, the routine frames, the label and text caches.
        for (std::int64_t f = 0; f < 600; ++f) {
            effects(f);
            driver.step(1);
        }
        // Plain frames first, then as many with the effects.
        const std::int64_t n = 900;
        std::uint64_t before = bench::allocations();
        for (std::int64_t f = 0; f < n; ++f)
            driver.step(1);
        const double plain = static_cast<double>(bench::allocations() - before) / static_cast<double>(n);
        before = bench::allocations();
        std::int64_t frames = 0;
        for (auto _ : state) {
            effects(frames);
            driver.step(1);
            ++frames;
        }
        const double withEffects =
            static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
        state.counters["plain_allocs_per_frame"] = plain;
        state.counters["allocs_per_frame"] = withEffects;
        state.counters["effect_allocs_per_frame"] = withEffects - plain;
        state.counters["sprites_pooled"] =
            CurrencyUI2DExplosion::Instance()
                ? static_cast<double>(CurrencyUI2DExplosion::Instance()->pooledSprites.size())
                : 0.0;
        world.shutdown();
    }
    eng::static_registry::reset_all();
}

}  // namespace

// All effects, then each alone (1 pop, 2 burst, 4 sound and tap, 8 counter, 16 level-up, 32 coin
// stream), and none: what the farm's own drift between the two windows of frames adds.
BENCHMARK(FeedbackFrames)
    ->Arg(kAll)
    ->Arg(kPop)
    ->Arg(kFlight)
    ->Arg(kSoundAndTap)
    ->Arg(kCounter)
    ->Arg(kLevelUp)
    ->Arg(kStream)
    ->Arg(kNone)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
