// Navigation: a frame of 500 wandering agents on a 100 × 100 field, a whole-mesh build of that
// field, and the rebuild of the tiles one 20 × 20 patch of new ground touches.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/nav/nav_world.h"

namespace {

using eng::nav::AgentId;
using eng::nav::AgentPose;
using eng::nav::AgentStatus;
using eng::nav::NavGeometry;
using eng::nav::NavWorld;

constexpr float frame_dt = 1.0f / 30.0f;

// Small deterministic generator: the same farm and the same wander targets every run.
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

// A 100 × 100 field with a few buildings and fences on it.
NavGeometry farm() {
    NavGeometry g;
    g.add_walkable({{0, -1, 0}, {100, 0, 100}});
    for (int i = 0; i < 6; ++i) {
        const float x = 10.0f + 15.0f * static_cast<float>(i);
        g.add_obstacle({{x, -0.5f, 20}, {x + 6, 4, 26}});            // sheds
        g.add_obstacle({{x - 2, -0.5f, 60}, {x + 8, 1.2f, 60.4f}});  // fence runs
    }
    return g;
}

struct Crowd {
    NavWorld world;
    std::vector<AgentId> ids;
    std::vector<AgentPose> poses;
    Rng rng;
    std::uint64_t trips = 0;

    explicit Crowd(int count) {
        world.build(farm());
        ids.reserve(count);
        poses.reserve(count);
        for (int i = 0; i < count; ++i) {
            const glm::vec3 at{rng.range(2, 98), 0, rng.range(2, 98)};
            ids.push_back(world.create_agent({}, at));
            poses.push_back({at});
        }
    }

    // One frame: every agent moves; an agent that arrived picks a new random target, sometimes
    // off the field (it then walks to the nearest edge point).
    void frame() {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (world.status(ids[i]) == AgentStatus::idle) {
                world.set_destination(ids[i], {rng.range(-5, 105), 0, rng.range(-5, 105)});
                ++trips;
            }
            world.update_agent(ids[i], frame_dt, poses[i]);
        }
    }
};

void BM_NavWander500Agents(benchmark::State& state) {
    Crowd crowd(500);
    for (int f = 0; f < 300; ++f)
        crowd.frame();  // past the first plans, into steady wandering
    const auto before = bench::allocations();
    const auto trips_before = crowd.trips;
    for (auto _ : state) {
        crowd.frame();
        benchmark::DoNotOptimize(crowd.poses.data());
    }
    state.counters["allocs/frame"] = double(bench::allocations() - before) / double(state.iterations());
    state.counters["new_trips/frame"] = double(crowd.trips - trips_before) / double(state.iterations());
    state.counters["agents"] = 500;
}
BENCHMARK(BM_NavWander500Agents)->Unit(benchmark::kMicrosecond);

// The same wandering, but every agent is also given its current destination again every frame
// before its update (a caller that re-sends its target each step).
void BM_NavWander500AgentsResendingDestination(benchmark::State& state) {
    Crowd crowd(500);
    for (int f = 0; f < 300; ++f)
        crowd.frame();
    const auto before = bench::allocations();
    for (auto _ : state) {
        for (std::size_t i = 0; i < crowd.ids.size(); ++i)
            if (const auto goal = crowd.world.destination(crowd.ids[i]))
                crowd.world.set_destination(crowd.ids[i], *goal);
        crowd.frame();
        benchmark::DoNotOptimize(crowd.poses.data());
    }
    state.counters["allocs/frame"] = double(bench::allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_NavWander500AgentsResendingDestination)->Unit(benchmark::kMicrosecond);

// Argument: the region partition (0 watershed; 1 monotone; 2 layers, the default).
void BM_NavBuildWhole100x100(benchmark::State& state) {
    const NavGeometry geometry = farm();
    eng::nav::NavMeshSettings settings;
    settings.partition = static_cast<eng::nav::Partition>(state.range(0));
    int tiles = 0, polys = 0;
    for (auto _ : state) {
        NavWorld world(settings);
        world.build(geometry);
        tiles = world.mesh().tile_count();
        polys = world.mesh().polygon_count();
    }
    state.counters["tiles"] = tiles;
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_NavBuildWhole100x100)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A bought 20 × 20 patch of ground beside the field appears (and, every other run, goes again).
void BM_NavRebuild20x20Patch(benchmark::State& state) {
    NavWorld world;
    world.build(farm());
    eng::nav::BoxId patch;
    int tiles = 0;
    for (auto _ : state) {
        if (patch) {
            world.geometry().remove(patch);
            patch = {};
        } else {
            patch = world.geometry().add_walkable({{100, -1, 40}, {120, 0, 60}});
        }
        const auto change = world.rebuild_changed();
        tiles = change ? change->tiles_built + change->tiles_removed : 0;
    }
    state.counters["tiles_touched"] = tiles;
}
BENCHMARK(BM_NavRebuild20x20Patch)->Unit(benchmark::kMillisecond);

}  // namespace

// One re-plan: a straight path between two random points of the farm.
void BM_NavFindPath(benchmark::State& state) {
    NavWorld world;
    world.build(farm());
    Rng rng;
    std::array<glm::vec3, 12> corners;
    std::size_t count = 0;
    for (auto _ : state) {
        const glm::vec3 a{rng.range(2, 98), 0, rng.range(2, 98)};
        const glm::vec3 b{rng.range(2, 98), 0, rng.range(2, 98)};
        count += world.mesh().find_path(a, b, corners).count;
    }
    state.counters["corners/path"] = double(count) / double(state.iterations());
}
BENCHMARK(BM_NavFindPath)->Unit(benchmark::kMicrosecond);
