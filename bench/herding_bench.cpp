// Herding: a field of 500 sheep (body collider, awareness trigger, path agent) wandering and
// fleeing from a herder that circles through them. One physics step (the sheep ticks, collider
// sync and trigger contacts) and one whole frame (one physics step, navigation, routines).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/time/headless_driver.h"
#include "game/sheep.h"
#include "game/woldkeep.h"
#include "resources/trigger_event_sender.h"

namespace {

using Tarnwick::ForgewellFramework::TriggerEventSender;
using Tarnwick::Woldkeep::Sheep;
using Tarnwick::Woldkeep::Woldkeep;

constexpr double kFrame = 0.02;  // one physics step per frame

// A shift-and-xor generator with a fixed start, so each run places the sheep alike. The state must
// never be zero, because zero would stay zero.
struct Rng {
    std::uint64_t state = 0x2545f4914f6cdd1dull;
    float next01() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result
        // is at least 0 and always below 1.
        return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next01(); }
};

// The world owns the objects; sheep and herder are borrowed pointers, usable only until the world
// shuts down.
struct Field {
    eng::World world;
    std::vector<Sheep*> sheep;
    eng::SceneObject* herder = nullptr;
    float angle = 0;

    Field() {
        eng::log::set_print(false);
        eng::SceneObject& ground = world.create_object("Field");
        // A slab of 100 by 1 by 100 centred here covers 0 to 100 on x and z with its top at y = 0.
        // Sheep are placed from 3 to 97, which keeps them off the edge.
        ground.transform().set_position({50, -0.5f, 50});
        ground.add_component<eng::nav::NavSurface>().set_size({100, 1, 100});
        Rng rng;
        for (int i = 0; i < 500; ++i) {
            eng::SceneObject& o = world.create_object("Sheep");
            // Stays inactive until the agent, the trigger sender and the cooldown are set, so the
            // sheep does not start with unset pointers.
            o.set_active(false);
            // Braces evaluate from left to right, so x is drawn before z and the layout does not
            // depend on the compiler.
            o.transform().set_position({rng.range(3, 97), 0, rng.range(3, 97)});
            o.add_component<eng::SphereCollider>().radius = 0.4f;
            auto& agent = o.add_component<eng::nav::PathAgent>();
            eng::SceneObject& volume = world.create_object("Awareness", &o.transform());
            auto& trigger = volume.add_component<eng::SphereCollider>();
            trigger.radius = 3.0f;
            trigger.set_trigger(true);
            auto& sender = volume.add_component<TriggerEventSender>();
            sender.myCollider = &trigger;
            auto& s = o.add_component<Sheep>();
            s.agent = &agent;
            s.woldkeepTrigger = &sender;
            s.calculationCooldown = 0.25f;
            o.set_active(true);
            sheep.push_back(&s);
        }
        herder = &world.create_object("Herder");
        herder->set_active(false);
        herder->add_component<eng::SphereCollider>().radius = 0.4f;
        herder->add_component<Woldkeep>();
        herder->set_active(true);
    }
    // The destructor body runs before the members are destroyed, so the world shuts down while the
    // rest of the field still exists.
    ~Field() { world.shutdown(); }

    // The herder circles the field centre at 6 units per second.
    void MoveHerder(float dt) {
        // 6 / 30 is 0.2 radians per second, so a step of 0.02 s turns the herder by 0.004 radians,
        // or 0.12 units along the circle. The constructor sets no position, so call this before
        // the first step.
        angle += dt * 6.0f / 30.0f;
        herder->transform().set_position({50 + 30 * std::cos(angle), 0, 50 + 30 * std::sin(angle)});
    }
    int Fleeing() const {
        int n = 0;
        for (const Sheep* s : sheep) n += s->IsFleeingState() ? 1 : 0;
        return n;
    }
};

void BM_HerdingPhysicsStepOf500Sheep(benchmark::State& state) {
    Field field;
    eng::HeadlessDriver driver(field.world, kFrame);
    // 150 steps of 0.02 s give 3 s of play before measuring, so the start-up work of the sheep and
    // their first paths stays out of the figures.
    for (int i = 0; i < 150; ++i) {
        field.MoveHerder(static_cast<float>(kFrame));
        driver.step(1);
    }
    eng::PhysicsSystem& physics = field.world.system<eng::PhysicsSystem>();
    bench::AllocationCheck allocations(state);
    for (auto _ : state) {
        field.MoveHerder(static_cast<float>(kFrame));
        // Calls the sheep ticks and the physics step directly instead of stepping the driver,
        // which keeps the rest of the frame out of the time.
        for (Sheep* s : field.sheep) s->on_physics_step();
        physics.physics_step(static_cast<float>(kFrame));
    }
    allocations.Report();
    // A snapshot after the last iteration, not an average; it shows how much of the herd was
    // reacting to the herder.
    state.counters["fleeing"] = field.Fleeing();
}
BENCHMARK(BM_HerdingPhysicsStepOf500Sheep)->Unit(benchmark::kMicrosecond);

void BM_HerdingFrameOf500Sheep(benchmark::State& state) {
    Field field;
    eng::HeadlessDriver driver(field.world, kFrame);
    for (int i = 0; i < 150; ++i) {
        field.MoveHerder(static_cast<float>(kFrame));
        driver.step(1);
    }
    bench::AllocationCheck allocations(state);
    for (auto _ : state) {
        // Moved before the step, so the frame works with the herder's new place. The move itself
        // is part of the measured time.
        field.MoveHerder(static_cast<float>(kFrame));
        driver.step(1);
    }
    allocations.Report();
    state.counters["fleeing"] = field.Fleeing();
}
BENCHMARK(BM_HerdingFrameOf500Sheep)->Unit(benchmark::kMicrosecond);

}  // namespace
