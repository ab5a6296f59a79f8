// Effects in a steady frame: 10,000 live particles (ten systems kept full by their rate, and one
// system of 10,000), the quads a window frame collects from them, and the ribbon of a path arrow.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/line_mesh.h"
#include "engine/fx/particle_system.h"
#include "engine/platform/log.h"
#include "engine/time/headless_driver.h"

namespace {

using eng::fx::ParticleSystem;
using eng::fx::Range;

// Runs `frame` once per iteration and reports the heap allocations per frame.
template <class Frame>
void measure_frames(benchmark::State& state, Frame frame) {
    const auto before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
}

// `systems` emitters of `each` particles, kept full: lifetimes of 1 to 2 s against a rate that
// refills them faster than they die.
void make_emitters(eng::World& world, int systems, int each) {
    for (int i = 0; i < systems; ++i) {
        auto& obj = world.create_object("Emitter");
        obj.transform().set_position({static_cast<float>(i) * 2.0f, 0.0f, 0.0f});
        obj.set_active(false);
        auto& ps = obj.add_component<ParticleSystem>();
        ps.main.max_particles = each;
        ps.main.start_lifetime = Range(1.0f, 2.0f);
        ps.main.start_speed = Range(1.0f, 4.0f);
        ps.main.start_size = Range(0.1f, 0.3f);
        ps.main.gravity = 0.5f;
        ps.main.drag = 0.2f;
        ps.main.rotation_speed = Range(-45.0f, 45.0f);
        ps.main.simulation_space = i % 2 == 0 ? eng::fx::SimulationSpace::world : eng::fx::SimulationSpace::local;
        ps.emission.rate_over_time = static_cast<float>(each);
        ps.colour_over_life.keys = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
        ps.size_over_life.keys = {{0.0f, 1.0f}, {1.0f, 0.2f}};
        obj.set_active(true);
    }
}

void run_particle_frames(benchmark::State& state, int systems, int each) {
    eng::log::set_print(false);
    eng::World world;
    make_emitters(world, systems, each);
    eng::HeadlessDriver driver(world);
    driver.step(90);  // every system full, and past the first deaths
    const auto& fx = world.system<eng::fx::FxSystem>();
    measure_frames(state, [&] { driver.step(); });
    state.counters["live_particles"] = static_cast<double>(fx.particle_count());
}

void BM_Fx_FrameOf10000LiveParticlesIn10Systems(benchmark::State& state) { run_particle_frames(state, 10, 1000); }
BENCHMARK(BM_Fx_FrameOf10000LiveParticlesIn10Systems)->Unit(benchmark::kMicrosecond);

void BM_Fx_FrameOf10000LiveParticlesInOneSystem(benchmark::State& state) { run_particle_frames(state, 1, 10000); }
BENCHMARK(BM_Fx_FrameOf10000LiveParticlesInOneSystem)->Unit(benchmark::kMicrosecond);

// What a window frame collects before it uploads: one quad per live particle, ramps applied.
void BM_Fx_QuadsOf10000Particles(benchmark::State& state) {
    eng::log::set_print(false);
    eng::World world;
    make_emitters(world, 10, 1000);
    eng::HeadlessDriver driver(world);
    driver.step(90);
    std::vector<eng::fx::ParticleQuad> quads;
    quads.reserve(10000);
    measure_frames(state, [&] {
        quads.clear();
        for (const ParticleSystem* ps : world.system<eng::fx::FxSystem>().particle_systems()) ps->append_quads(quads);
        benchmark::DoNotOptimize(quads.data());
    });
    state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_Fx_QuadsOf10000Particles)->Unit(benchmark::kMicrosecond);

// The ribbon of a path arrow of 20 points with round corners, chevrons and an arrowhead.
void BM_Fx_RibbonOfA20PointPathArrow(benchmark::State& state) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 20; ++i)
        points.push_back({static_cast<float>(i / 2) * 2.0f, 0.05f, static_cast<float>((i + 1) / 2) * 2.0f});
    eng::fx::LineStyle style;
    style.start_width = style.end_width = 0.5f;
    style.corner = eng::fx::LineCorner::round;
    style.start_cap = eng::fx::LineCap::round;
    style.end_cap = eng::fx::LineCap::arrow;
    style.pattern = eng::fx::LinePattern::chevrons;
    eng::fx::LineMesh mesh;
    eng::fx::build_line_mesh(points, style, {}, mesh);
    measure_frames(state, [&] {
        mesh.clear();
        eng::fx::build_line_mesh(points, style, {}, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    });
    state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
}
BENCHMARK(BM_Fx_RibbonOfA20PointPathArrow)->Unit(benchmark::kMicrosecond);

}  // namespace
