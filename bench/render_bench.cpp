// The lit look: what runs per frame (gathering the renderers, blob shadows and light of a world;
// drawing them on the GPU) with the heap allocations of a steady frame, and the one-off costs of
// building a mesh in code and reading a glTF file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/mesh/detail/builtin_meshes.h"
#include "engine/mesh/gltf.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_draws.h"
#include "engine/render/shape_renderer.h"

#ifdef WK_HAS_WINDOW
#include <epoxy/gl.h>

#include "engine/data/asset_database.h"
#include "engine/render/camera.h"
#include "engine/time/headless_driver.h"
#include "engine/window/overlay.h"
#include "engine/window/renderer.h"
#include "engine/window/scene_drawing.h"
#include "engine/window/window.h"
#endif

#ifndef WK_CONTENT_DIR
#define WK_CONTENT_DIR "content"
#endif

namespace {

constexpr const char* kMeshes[] = {"quadruped_woolly",
                                   "figure_hat",
                                   "figure",
                                   "figure_apron_cap",
                                   "quadruped",
                                   "crate",
                                   "bale",
                                   "tuft",
                                   "coin",
                                   "fence",
                                   "tree",
                                   "machine"};

/// A ground, a sun and `count` mesh renderers in a grid, every other one with a blob shadow and
/// every third one a primitive shape.
void populate(eng::World& world, int count) {
    world.create_object("Sun").add_component<eng::render::DirectionalLight>();
    auto& ground = world.create_object("Ground").add_component<eng::render::ShapeRenderer>();
    ground.shape = eng::render::ShapeKind::plane;
    ground.size = {100, 1, 100};
    for (int i = 0; i < count; ++i) {
        auto& o = world.create_object("Thing");
        o.transform().set_local_position({float(i % 40) * 1.5f, 0.0f, float(i / 40) * 1.5f});
        o.transform().set_local_euler_angles({0.0f, float(i * 37 % 360), 0.0f});
        if (i % 3 == 2) {
            o.add_component<eng::render::ShapeRenderer>().shape = eng::render::ShapeKind(i % 5);
        } else {
            auto& r = o.add_component<eng::render::MeshRenderer>();
            r.set_mesh(kMeshes[i % std::size(kMeshes)]);
            r.colour = {0.8f, 0.5f + 0.1f * float(i % 5), 0.3f, 1.0f};
            if (i % 4 == 0) r.set_part_colour("face", {0.3f, 0.2f, 0.2f, 1.0f});
            r.set_blend_shape_weight(0, float(i % 101));
        }
        if (i % 2 == 0) o.add_component<eng::render::BlobShadow>();
    }
}

// Gathering one frame's draws from a world of N renderers (half with shadows).
void BM_Render_CollectSceneDraws(benchmark::State& state) {
    eng::log::set_print(false);
    eng::World world;
    populate(world, int(state.range(0)));
    eng::render::SceneDraws draws;
    draws.collect(world);  // first frame: the lists grow to size, the meshes are built
    const std::uint64_t before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        draws.collect(world);
        benchmark::DoNotOptimize(draws.opaque.data());
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(frames);
    state.counters["draws"] = double(draws.opaque.size() + draws.translucent.size());
    state.counters["shadows"] = double(draws.shadows.size());
    state.counters["per_renderer"] = benchmark::Counter(
        double(frames) * double(state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Render_CollectSceneDraws)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Building the woolly animal in code (once per process, on first use).
void BM_Mesh_BuildQuadrupedWoolly(benchmark::State& state) {
    std::size_t triangles = 0;
    for (auto _ : state) {
        const eng::mesh::Mesh m = eng::mesh::detail::build_quadruped_woolly();
        triangles = m.triangle_count();
        benchmark::DoNotOptimize(m.vertices.data());
    }
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_Mesh_BuildQuadrupedWoolly)->Unit(benchmark::kMillisecond);

// Reading the demo's glTF model (once per file per process).
void BM_Mesh_LoadGltfWindmill(benchmark::State& state) {
    const std::string path = std::string(WK_CONTENT_DIR) + "/models/windmill.gltf";
    for (auto _ : state) {
        eng::mesh::ModelResult r = eng::mesh::load_gltf(path);
        if (!r.mesh) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.mesh);
    }
}
BENCHMARK(BM_Mesh_LoadGltfWindmill)->Unit(benchmark::kMillisecond);

#ifdef WK_HAS_WINDOW
/// Builds the demo scene into the assets' world and opens a phone-sized offscreen window (null, with the
/// benchmark skipped, when there is none).
std::unique_ptr<eng::window::Window> open_demo(eng::AssetDatabase& assets, benchmark::State& state) {
    eng::static_registry::reset_all();
    eng::log::set_min_level(eng::log::Level::error);
    assets.load_folder(WK_CONTENT_DIR);
    assets.build_scene("Demo");
    try {
        return std::make_unique<eng::window::Window>(
            eng::window::WindowSettings{.title = "bench",
                                        .width = 540,
                                        .height = 960,
                                        .resizable = false,
                                        .mode = eng::window::WindowMode::offscreen});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// One frame of the engine's demo scene drawn offscreen by the window's scene drawer: gathering,
// lit meshes, shadows, labels and UI (Mesa's software rasteriser does the pixels here, so the
// time is mostly the rasteriser's; the allocations are the frame's own).
void BM_Render_DrawDemoSceneFrame(benchmark::State& state) {
    eng::World world;
    eng::AssetDatabase assets(world);
    const std::unique_ptr<eng::window::Window> window = open_demo(assets, state);
    if (!window) return;
    eng::window::Renderer renderer(*window);
    eng::window::Overlay overlay(*window);
    eng::window::SceneDrawer drawer;
    eng::HeadlessDriver driver(world);
    driver.step(2);
    for (int i = 0; i < 3; ++i)
        drawer.draw(world, renderer, overlay);
    const std::uint64_t before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        drawer.draw(world, renderer, overlay);
        glFinish();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(frames);
    state.counters["meshes"] = double(drawer.shapes_drawn());
    state.counters["shadows"] = double(drawer.scene().shadows.size());
    world.shutdown();
}
BENCHMARK(BM_Render_DrawDemoSceneFrame)->Unit(benchmark::kMillisecond);

// The same frame without the overlay: gathering the draws, then the lit meshes and the shadows.
void BM_Render_GpuDrawsOfDemoScene(benchmark::State& state) {
    eng::World world;
    eng::AssetDatabase assets(world);
    const std::unique_ptr<eng::window::Window> window = open_demo(assets, state);
    if (!window) return;
    eng::window::Renderer renderer(*window);
    eng::render::SceneDraws draws;
    const eng::window::Camera camera = eng::render::Camera::main()->view();
    const auto frame = [&] {
        draws.collect(world);
        renderer.set_lighting(draws.lighting);
        renderer.begin_frame({0.5f, 0.7f, 0.9f, 1.0f}, camera);
        for (const auto& d : draws.opaque)
            renderer.draw_mesh(*d.mesh, d.model, draws.colours_of(d), d.blend);
        renderer.draw_shadows(draws.shadows);
        for (const auto& d : draws.translucent)
            renderer.draw_mesh(*d.mesh, d.model, draws.colours_of(d), d.blend);
        renderer.end_frame();
        glFinish();  // the pixels are done, not just queued
    };
    for (int i = 0; i < 3; ++i)
        frame();
    const std::uint64_t before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(frames);
    state.counters["meshes"] = double(draws.opaque.size() + draws.translucent.size());
    world.shutdown();
}
BENCHMARK(BM_Render_GpuDrawsOfDemoScene)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
