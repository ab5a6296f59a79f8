// Motion systems in a steady frame: 1,000 concurrent tweens that restart themselves on completion
// and 500 spline followers that go back to the start of their path when they reach its end.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/platform/log.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "engine/time/headless_driver.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace {

namespace tween = eng::tween;

// Keeps one tween running on each target: move, rotate or jump in turn, 0.5 to 1.5 s long.
struct Loopers {
    std::vector<eng::SceneObject*> targets;
    std::vector<int> round;
    // Shared by the jump tweens, so one curve is passed again on each restart instead of being
    // rebuilt.
    eng::AnimationCurve arc = eng::AnimationCurve::ease_in_out();

    // Starts target i's next tween and registers itself as the completion callback, so each
    // finished tween launches its successor. Needs targets[i] and round[i] to exist already.
    void start(std::size_t i) {
        eng::SceneObject& t = *targets[i];
        // Ranges from 0.5 for i = 0 to 1.5 for i = 10, then repeats, which spreads the completions
        // over different frames.
        const float duration = 0.5f + static_cast<float>(i % 11) * 0.1f;
        // Flips on each restart: the first round gives +1, the second -1, so a restarted tween has
        // a new place or angle to reach.
        const float side = (round[i]++ % 2 == 0) ? 1.0f : -1.0f;
        // Captures this and an index, so the Loopers object must stay at one address while tweens
        // can still complete.
        auto done = [this, i] { start(i); };
        switch (i % 3) {
            case 0: tween::move(t, {side * 5.0f, 0.0f, static_cast<float>(i)}, duration).on_complete(done); break;
            case 1:
                tween::rotate(t, eng::mathf::from_euler({0.0f, side * 90.0f, 0.0f}), duration)
                    .set_ease(tween::EaseKind::linear)
                    .on_complete(done);
                break;
            default: tween::jump(t, {side * 3.0f, 0.0f, 1.0f}, 2.0f, duration).set_ease(arc).on_complete(done); break;
        }
    }
};

void BM_Motion_FrameOf1000TweensAnd500Followers(benchmark::State& state) {
    eng::log::set_print(false);
    eng::World world;
    world.system<tween::TweenSystem>().reserve(1000);

    Loopers loopers;
    for (int i = 0; i < 1000; ++i) {
        loopers.targets.push_back(&world.create_object("Tweened"));
        loopers.round.push_back(0);
    }
    // Runs only after both vectors are filled, because start indexes into them.
    for (std::size_t i = 0; i < loopers.targets.size(); ++i) loopers.start(i);

    std::vector<eng::SplinePath*> paths;
    for (int p = 0; p < 10; ++p) {
        auto& path = world.create_object("Path").add_component<eng::SplinePath>();
        const float z = static_cast<float>(p) * 3.0f;
        path.set_points({{0, 0, z}, {10, 0, z + 4}, {20, 0, z}, {30, 0, z + 6}, {40, 0, z}});
        paths.push_back(&path);
    }
    for (int i = 0; i < 500; ++i) {
        auto& f = world.create_object("Unit").add_component<eng::SplineFollower>();
        f.set_spline(paths[static_cast<std::size_t>(i) % paths.size()]);
        // Followers 3 and 43 both get path 3, start position 3 and speed 7, since 10 and 5 both
        // divide 40.
        f.set_position(static_cast<float>(i % 40));
        f.set_speed(4.0f + static_cast<float>(i % 5));
        f.set_face_along_path(true);
        f.end_reached().add([](eng::SplineFollower& u) { u.set_position(0.0f); });
        f.play();
    }

    eng::HeadlessDriver driver(world);
    driver.step(90);  // every tween has completed and restarted at least once
    // Taken after the warm-up, so allocations from building the scene and the first rounds are not
    // counted.
    const auto before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        driver.step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
    // Read after the timed loop, to show whether the restarts kept the load near 1000.
    state.counters["tweens"] = static_cast<double>(world.system<tween::TweenSystem>().active_count());
}
BENCHMARK(BM_Motion_FrameOf1000TweensAnd500Followers)->Unit(benchmark::kMicrosecond);

}  // namespace
