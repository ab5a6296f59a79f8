// Physics step cost: 1,000 colliders moved from outside every step among 200 static triggers, the
// grid broadphase against testing all pairs, in the same run. Counters: trigger overlaps after the
// step, events per step, heap allocations per step (steady state).
//
// A third case is the plain grid the world's design is measured against: one grid of everything
// rebuilt every step, each trigger queried, the pairs sorted and compared with the last step's. It
// uses the world's own grid and shape tests, without ids, layers or the rest of the bookkeeping.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/physics/cell_grid.h"
#include "engine/physics/narrowphase.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_shape.h"

namespace {

using namespace eng::physics;

class Lcg {
public:
    explicit Lcg(std::uint64_t seed) : state_(seed) {}
    float uniform(float lo, float hi) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>((state_ >> 40) % 1000000u) / 1000000.0f;
    }

private:
    std::uint64_t state_;
};

constexpr float side = 66.0f;  // the square the colliders live in
constexpr std::size_t movers = 1000;
constexpr std::size_t triggers = 200;
constexpr float dt = 0.02f;

// The scene: triggers first (shapes and poses), then the moving colliders.
struct SceneDef {
    SceneDef() {
        Lcg rng(7);
        for (std::size_t i = 0; i < triggers; ++i) {
            if (i % 2 == 0) shapes.push_back(Sphere{glm::vec3(0.0f), rng.uniform(2.0f, 3.5f)});
            else shapes.push_back(Box{glm::vec3(0.0f), glm::vec3(rng.uniform(1.5f, 3.0f), 1.0f, rng.uniform(1.5f, 3.0f))});
            poses.emplace_back().position = {rng.uniform(0.0f, side), 0.0f, rng.uniform(0.0f, side)};
            velocities.emplace_back(0.0f);
        }
        for (std::size_t i = 0; i < movers; ++i) {
            if (i % 2 == 0) shapes.push_back(Sphere{glm::vec3(0.0f), 0.5f});
            else shapes.push_back(Capsule{glm::vec3(0.0f), 0.4f, 1.8f, Axis::y});
            poses.emplace_back().position = {rng.uniform(0.0f, side), 0.5f, rng.uniform(0.0f, side)};
            velocities.emplace_back(rng.uniform(-3.0f, 3.0f), 0.0f, rng.uniform(-3.0f, 3.0f));
        }
    }
    // Moves collider `i` (a mover) on, bouncing off the square's edges.
    void advance(std::size_t i) {
        glm::vec3& p = poses[i].position;
        glm::vec3& v = velocities[i];
        p += v * dt;
        if (p.x < 0.0f || p.x > side) v.x = -v.x;
        if (p.z < 0.0f || p.z > side) v.z = -v.z;
    }
    std::vector<Shape> shapes;
    std::vector<Pose> poses;
    std::vector<glm::vec3> velocities;
};

struct Scene {
    explicit Scene(Broadphase mode) : world(WorldDef{.broadphase = mode}) {
        for (std::size_t i = 0; i < def.shapes.size(); ++i) {
            ColliderDef c;
            c.shape = def.shapes[i];
            c.pose = def.poses[i];
            c.is_trigger = i < triggers;
            ids.push_back(world.create_collider(c));
        }
    }
    // What a scene layer does each physics step: place the moved colliders, then step.
    void step() {
        for (std::size_t i = triggers; i < ids.size(); ++i) {
            def.advance(i);
            world.set_pose(ids[i], def.poses[i]);
        }
        world.step(dt);
    }
    std::size_t events() const { return world.contact_events().size(); }
    std::size_t overlaps() const { return world.contact_count(); }

    SceneDef def;
    PhysicsWorld world;
    std::vector<ColliderId> ids;
};

struct PlainGridScene {
    PlainGridScene() {
        for (std::size_t i = 0; i < def.shapes.size(); ++i) placed.push_back(make_world_shape(def.shapes[i], def.poses[i]));
    }
    void step() {
        for (std::size_t i = triggers; i < placed.size(); ++i) {
            def.advance(i);
            place(placed[i], def.shapes[i], def.poses[i]);
        }
        items.clear();
        for (std::uint32_t i = 0; i < placed.size(); ++i) items.push_back({placed[i].bounds, i});
        grid.build(items, WorldDef{}.cell_size);
        pairs.clear();
        for (std::uint32_t t = 0; t < triggers; ++t)
            grid.query(placed[t].bounds, [&](std::uint32_t o) {
                if (o != t && shapes_overlap(placed[t], placed[o])) pairs.push_back((std::uint64_t{t} << 32) | o);
            });
        std::sort(pairs.begin(), pairs.end());
        auto event = [](ContactPhase phase, std::uint64_t p) {
            return ContactEvent{phase, {static_cast<std::uint32_t>(p >> 32), 1}, {static_cast<std::uint32_t>(p), 1}, 0, 0};
        };
        list.clear();
        enters.clear();
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < previous.size() || j < pairs.size()) {
            if (j == pairs.size() || (i < previous.size() && previous[i] < pairs[j])) list.push_back(event(ContactPhase::exit, previous[i++]));
            else if (i == previous.size() || pairs[j] < previous[i]) enters.push_back(event(ContactPhase::enter, pairs[j++]));
            else ++i, ++j;
        }
        list.insert(list.end(), enters.begin(), enters.end());
        for (const std::uint64_t p : pairs) list.push_back(event(ContactPhase::stay, p));
        std::swap(previous, pairs);
    }
    std::size_t events() const { return list.size(); }
    std::size_t overlaps() const { return previous.size(); }

    SceneDef def;
    std::vector<WorldShape> placed;
    CellGrid grid;
    std::vector<CellGrid::Item> items;
    std::vector<std::uint64_t> pairs, previous;
    std::vector<ContactEvent> list, enters;
};

template <class S>
void run(benchmark::State& state, S& scene) {
    // Settle the static grids and grow every list to the sizes the scene needs.
    for (int i = 0; i < 1000; ++i) scene.step();
    std::size_t events = 0;
    std::size_t overlaps = 0;
    bench::AllocationCheck allocations(state);
    for (auto _ : state) {
        scene.step();
        events += scene.events();
        overlaps += scene.overlaps();
    }
    const double steps = static_cast<double>(state.iterations());
    allocations.Report();
    state.counters["events_per_step"] = static_cast<double>(events) / steps;
    state.counters["overlaps"] = static_cast<double>(overlaps) / steps;
}

void BM_PhysicsStep_Grid(benchmark::State& state) {
    Scene scene(Broadphase::grid);
    run(state, scene);
}
void BM_PhysicsStep_AllPairs(benchmark::State& state) {
    Scene scene(Broadphase::all_pairs);
    run(state, scene);
}
void BM_PhysicsStep_PlainGridReference(benchmark::State& state) {
    PlainGridScene scene;
    run(state, scene);
}

BENCHMARK(BM_PhysicsStep_Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_AllPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_PlainGridReference)->Unit(benchmark::kMicrosecond);

}  // namespace
