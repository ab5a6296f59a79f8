// Navigation through the components: a whole frame of a scene with 500 wandering path agents on a
// 100 × 100 field, and a frame in which a 20 × 20 floor tile is switched on beside the field.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/path_agent.h"
#include "engine/platform/log.h"
#include "engine/time/headless_driver.h"

namespace {

using eng::nav::NavigationSystem;
using eng::nav::NavObstacle;
using eng::nav::NavSurface;
using eng::nav::PathAgent;

// Small deterministic generator: the same scene and the same wander targets every run.
struct Rng {
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    float next01() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next01(); }
};

Rng g_rng;
std::uint64_t g_trips = 0;

// Picks a new random destination (sometimes off the field) each time its agent has arrived.
struct Wanderer : eng::Component {
    PathAgent* agent = nullptr;
    void on_create() override { agent = get_component<PathAgent>(); }
    void on_frame() override {
        if (agent->has_path()) return;
        agent->set_destination({g_rng.range(-5, 105), 0, g_rng.range(-5, 105)});
        ++g_trips;
    }
};

const bool registered = [] {
    eng::register_type<Wanderer>("Bench.Wanderer", eng::TypeKind::component);
    return true;
}();

eng::SceneObject& box_object(eng::World& world, const char* name, glm::vec3 min, glm::vec3 max, bool ground) {
    eng::SceneObject& o = world.create_object(name);
    o.transform().set_position((min + max) * 0.5f);
    auto& box = ground ? static_cast<eng::nav::NavBoxComponent&>(o.add_component<NavSurface>())
                       : static_cast<eng::nav::NavBoxComponent&>(o.add_component<NavObstacle>());
    box.set_size(max - min);
    return o;
}

// The farm of the service benchmark, made of components: a field with sheds and fence runs.
void farm(eng::World& world) {
    box_object(world, "Field", {0, -1, 0}, {100, 0, 100}, true);
    for (int i = 0; i < 6; ++i) {
        const float x = 10.0f + 15.0f * static_cast<float>(i);
        box_object(world, "Shed", {x, -0.5f, 20}, {x + 6, 4, 26}, false);
        box_object(world, "Fence", {x - 2, -0.5f, 60}, {x + 8, 1.2f, 60.4f}, false);
    }
}

void BM_NavComponentsFrameOf500Wanderers(benchmark::State& state) {
    eng::log::set_print(false);
    eng::World world;
    farm(world);
    for (int i = 0; i < 500; ++i) {
        eng::SceneObject& o = world.create_object("Walker");
        o.transform().set_position({g_rng.range(2, 98), 0, g_rng.range(2, 98)});
        o.add_component<PathAgent>();
        o.add_component<Wanderer>();
    }
    eng::HeadlessDriver driver(world, 1.0 / 30.0);
    driver.step(300);  // the first build, then into steady wandering
    const auto before = bench::allocations();
    const auto trips_before = g_trips;
    for (auto _ : state)
        driver.step(1);
    state.counters["allocs/frame"] = double(bench::allocations() - before) / double(state.iterations());
    state.counters["new_trips/frame"] = double(g_trips - trips_before) / double(state.iterations());
    state.counters["agents"] = double(world.system<NavigationSystem>().agent_count());
    world.shutdown();
}
BENCHMARK(BM_NavComponentsFrameOf500Wanderers)->Unit(benchmark::kMicrosecond);

// The frame after a 20 × 20 floor tile beside the field is switched on (or, every other run, off),
// with the 500 wanderers walking.
void BM_NavComponentsFrameWithATileSwitched(benchmark::State& state) {
    eng::log::set_print(false);
    eng::World world;
    farm(world);
    eng::SceneObject& tile = box_object(world, "Tile", {100, -1, 40}, {120, 0, 60}, true);
    for (int i = 0; i < 500; ++i) {
        eng::SceneObject& o = world.create_object("Walker");
        o.transform().set_position({g_rng.range(2, 98), 0, g_rng.range(2, 98)});
        o.add_component<PathAgent>();
        o.add_component<Wanderer>();
    }
    eng::HeadlessDriver driver(world, 1.0 / 30.0);
    driver.step(300);
    int tiles = 0;
    for (auto _ : state) {
        tile.set_active(!tile.active_self());
        driver.step(1);
        const auto& change = world.system<NavigationSystem>().last_rebuild();
        tiles = change ? change->tiles_built + change->tiles_removed : 0;
    }
    state.counters["tiles_touched"] = tiles;
    world.shutdown();
}
BENCHMARK(BM_NavComponentsFrameWithATileSwitched)->Unit(benchmark::kMicrosecond);

}  // namespace
