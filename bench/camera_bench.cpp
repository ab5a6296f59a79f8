// The camera brain in a frame: eight virtual cameras following and looking at walking targets (dead
// zone and damping), a brain that is blending all the time (the shown camera changes every 0.5 s
// of a 1 s blend, so each switch interrupts the blend before it), and the cameras' update.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_system.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "engine/time/headless_driver.h"

namespace {

using eng::camera::CameraBrain;
using eng::camera::VirtualCamera;

// range(0): 0 runs the camera system alone, 1 steps the whole world (hooks, systems, cameras).
void BM_Camera_BrainFrameWith8CamerasBlending(benchmark::State& state) {
    const bool whole_world = state.range(0) == 1;
    eng::log::set_print(false);
    eng::World world;
    auto& main = world.create_object("Main Camera");
    main.set_tag(eng::render::Camera::main_tag);
    main.add_component<eng::render::Camera>();
    auto& brain = main.add_component<CameraBrain>();
    brain.default_blend = {1.0f, eng::tween::EaseKind::in_out_cubic};
    int changes = 0, settled = 0;
    brain.on_live_camera_changed.add([&](VirtualCamera*, VirtualCamera*) { ++changes; });
    brain.on_blend_finished.add([&](VirtualCamera*) { ++settled; });

    std::vector<eng::SceneObject*> walkers;
    std::vector<VirtualCamera*> cameras;
    for (int i = 0; i < 8; ++i) {
        walkers.push_back(&world.create_object("Walker"));
        auto& c = world.create_object("Camera").add_component<VirtualCamera>();
        c.follow = eng::Ref<eng::SceneObject>(walkers.back());
        if (i % 2 == 0)
            c.look_at = c.follow;
        else
            c.look_at = eng::Ref<eng::SceneObject>(walkers[0]);
        c.dead_zone = {0.5f, 0.0f, 0.5f};
        c.damping = 0.3f;
        cameras.push_back(&c);
    }

    auto& system = world.system<eng::camera::CameraSystem>();
    eng::Clock& clock = world.clock();
    eng::HeadlessDriver driver(world);
    const auto frame = [&](std::int64_t n) {
        const float t = static_cast<float>(n) / 30.0f;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float a = t * (0.5f + 0.1f * static_cast<float>(i));
            walkers[i]->transform().set_position(
                {10 * std::cos(a) + static_cast<float>(i), 0, 10 * std::sin(a)});
        }
        if (n % 15 == 0) {  // a new camera to show every half second
            for (auto* c : cameras)
                c->priority = 10;
            cameras[static_cast<std::size_t>(n / 15) % cameras.size()]->priority = 20;
        }
        if (whole_world) {
            driver.step();
        } else {
            clock.advance(1.0 / 30.0);
            system.render();
        }
    };
    std::int64_t n = 0;
    for (; n < 90; ++n)
        frame(n);

    const auto before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame(n++);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
    state.counters["blending"] = brain.is_blending() ? 1 : 0;
    state.counters["switches"] = changes;
    state.counters["blends_ended"] = settled;
}
BENCHMARK(BM_Camera_BrainFrameWith8CamerasBlending)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
