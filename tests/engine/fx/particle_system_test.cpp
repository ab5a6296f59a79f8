/*
 * Runs particle systems through emission, motion, ageing, stopping and control by name. The
 * Particles fixture creates an emitter that is configured while inactive and then activated. Time
 * advances in two ways: run calls simulate on one system alone, whereas h.step advances the whole
 * world, which the tests of stop actions, activation and the list kept by FxSystem depend on.
 * Expected values follow from a frame of 1/30 s, so changing the frame length shifts the counts.
 */
#include "engine/fx/particle_system.h"

#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/event/method_registry.h"
#include "engine/fx/fx_system.h"
#include "engine/testing/harness.h"

namespace {

using eng::fx::Burst;
using eng::fx::ParticleSystem;
using eng::fx::Range;

// The frame for direct simulate calls; the harness steps used below have the same length.
constexpr float kFrame = 1.0f / 30.0f;

struct Particles : ::testing::Test {
    eng::testing::Harness h;

    /// A system configured before its object is first active, as a data file would.
    ParticleSystem& make(const std::function<void(ParticleSystem&)>& configure, glm::vec3 at = {}) {
        auto& obj = h.world().create_object("Emitter");
        obj.transform().set_position(at);
        // Inactive before the component is added, so that it does not start playing with default
        // settings before configure has run.
        obj.set_active(false);
        auto& ps = obj.add_component<ParticleSystem>();
        // These defaults come before configure so that a test can override them. With a life of
        // 100 s nothing dies during a short run, and with rate 0 nothing appears unless a test
        // asks for it.
        ps.main.start_lifetime = Range(100.0f);
        ps.emission.rate_over_time = 0.0f;
        configure(ps);
        obj.set_active(true);
        return ps;
    }
    static void run(ParticleSystem& ps, float seconds) {
        // Rounds to whole frames: 0.4 s becomes 12 steps even if the division gives slightly less
        // than 12, where truncation would lose one.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) ps.simulate(kFrame);
    }
};

struct EmissionCase {
    const char* name;
    std::function<void(ParticleSystem&)> configure;
    float seconds;
    std::size_t expected;
};

TEST_F(Particles, Emission_RateBurstsCyclesAndDelayGiveTheExpectedCounts) {
    // 29 frames are 0.967 s, which stops just short of the particle due at 1.0 s. A burst of 5
    // with three cycles 0.25 s apart fires at 0, 0.25 and 0.5 s, so 0.4 s sees 10 particles and
    // 0.6 s sees 15.
    const EmissionCase cases[] = {
        // A particle at 0, 0.1 ... 0.9 s.
        {"rate", [](ParticleSystem& p) { p.emission.rate_over_time = 10; }, 29 * kFrame, 10},
        {"burst", [](ParticleSystem& p) { p.emission.bursts = {Burst{0.0f, Range(12), 1, 0.1f}}; }, kFrame, 12},
        {"repeated burst, two of three", [](ParticleSystem& p) { p.emission.bursts = {Burst{0.0f, Range(5), 3, 0.25f}}; },
         0.4f, 10},
        {"repeated burst, all three", [](ParticleSystem& p) { p.emission.bursts = {Burst{0.0f, Range(5), 3, 0.25f}}; },
         0.6f, 15},
        {"looping cycle repeats its burst",
         [](ParticleSystem& p) {
             // In 1.2 s the cycle starts at 0, 0.5 and 1.0 s, and each start fires the burst of 4
             // again: 12.
             p.main.duration = 0.5f;
             p.emission.bursts = {Burst{0.0f, Range(4), 1, 0.1f}};
         },
         1.2f, 12},
        {"one cycle only",
         [](ParticleSystem& p) {
             // The rate gives particles at 0, 0.1, 0.2, 0.3 and 0.4 s, and the burst adds 4: 9.
             // Running on to 2 s adds none, as the cycle does not repeat.
             p.main.duration = 0.5f;
             p.main.looping = false;
             p.emission.rate_over_time = 10;
             p.emission.bursts = {Burst{0.0f, Range(4), 1, 0.1f}};
         },
         2.0f, 9},
        {"start delay",
         [](ParticleSystem& p) {
             // Of the 0.967 s, 0.467 s remain after the delay, enough for the particles at 0 to
             // 0.4 s: 5.
             p.main.start_delay = 0.5f;
             p.emission.rate_over_time = 10;
         },
         29 * kFrame, 5},
        {"emission off", [](ParticleSystem& p) {
             p.emission.enabled = false;
             p.emission.rate_over_time = 50;
         }, 1.0f, 0},
    };
    for (const EmissionCase& c : cases) {
        // Systems from earlier cases stay in the world, but run advances only the one it is given.
        ParticleSystem& ps = make(c.configure);
        run(ps, c.seconds);
        EXPECT_EQ(ps.particle_count(), c.expected) << c.name;
    }
}

TEST_F(Particles, MaxParticles_IsNeverExceededAndThePoolNeverMoves) {
    ParticleSystem& ps = make([](ParticleSystem& p) {
        p.main.max_particles = 50;
        // Short, varied lives make particles die and be replaced during the run, so the pool is
        // reused while its address is being watched.
        p.main.start_lifetime = Range(0.3f, 0.9f);
        p.emission.rate_over_time = 1000;
        p.emission.bursts = {Burst{0.0f, Range(500), 1, 0.1f}};
    });
    ps.simulate(kFrame);
    const eng::fx::Particle* pool = ps.particles().data();
    std::size_t highest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        ps.simulate(kFrame);
        highest = std::max(highest, ps.particle_count());
        ASSERT_LE(ps.particle_count(), 50u) << "frame " << frame;
    }
    // Shows that the limit was really reached; otherwise the check in the loop would prove little.
    EXPECT_EQ(highest, 50u);
    // Emitting by hand obeys the same limit.
    ps.emit(100);
    EXPECT_EQ(ps.particle_count(), 50u);
    // The same address as at the start, so pointers into the pool were not invalidated by emission
    // or deaths.
    EXPECT_EQ(ps.particles().data(), pool);

    // A maximum of 0 is allowed and means no particles at all, from the rate or by hand.
    ParticleSystem& none = make([](ParticleSystem& p) {
        p.main.max_particles = 0;
        p.emission.rate_over_time = 100;
    });
    run(none, 0.5f);
    none.emit(3);
    EXPECT_EQ(none.particle_count(), 0u);
}

TEST_F(Particles, Lifetime_ParticlesDieThenTheSystemStopsOnceAndAppliesItsStopAction) {
    int stopped = 0;
    ParticleSystem& ps = make([](ParticleSystem& p) {
        p.main.duration = 0.2f;
        p.main.looping = false;
        p.main.start_lifetime = Range(0.5f);
        p.main.stop_action = eng::fx::StopAction::disable;
        p.emission.bursts = {Burst{0.0f, Range(5), 1, 0.1f}};
    });
    ps.stopped().add([&](ParticleSystem&) { ++stopped; });
    // 0.1 s, still inside the cycle of 0.2 s; the burst has fired.
    h.step(3);
    EXPECT_EQ(ps.particle_count(), 5u);
    EXPECT_TRUE(ps.is_alive());
    h.step(4);  // past the cycle's end: no more emission, the particles live on
    EXPECT_FALSE(ps.is_emitting());
    EXPECT_TRUE(ps.is_playing());
    EXPECT_EQ(ps.particle_count(), 5u);
    // 17 frames in total, or 0.57 s, which is past the 0.5 s life of particles born at the start.
    h.step(10);
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_FALSE(ps.is_alive());
    EXPECT_FALSE(ps.is_playing());
    // The event fires once, though further frames pass after the last particle has died.
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(ps.scene_object().active_self());

    // Destroy as the stop action: the object goes at the end of that frame.
    ParticleSystem& gone = make([](ParticleSystem& p) {
        p.main.looping = false;
        p.main.duration = 0.1f;
        p.main.start_lifetime = Range(0.1f);
        p.main.stop_action = eng::fx::StopAction::destroy;
        p.emission.bursts = {Burst{0.0f, Range(2), 1, 0.1f}};
    });
    // Turns false once the object is destroyed, whereas the plain reference gone must not be used
    // after the steps below.
    eng::Ref<eng::SceneObject> object(gone.scene_object());
    h.step(10);
    EXPECT_FALSE(object);
}

TEST_F(Particles, Determinism_TheSameSeedGivesTheSameParticles) {
    const auto configure = [](std::uint32_t seed) {
        // Captures the seed by value, because the outer call has returned by the time make runs
        // this function.
        return [seed](ParticleSystem& p) {
            p.main.seed = seed;
            p.main.start_lifetime = Range(0.5f, 1.5f);
            p.main.start_speed = Range(1.0f, 6.0f);
            p.main.start_size = Range(0.1f, 0.4f);
            p.main.rotation_speed = Range(-90.0f, 90.0f);
            p.main.gravity = 0.5f;
            p.shape.shape = eng::fx::EmitterShape::sphere;
            p.emission.rate_over_time = 40;
            p.emission.bursts = {Burst{0.0f, Range(10, 30), 2, 0.3f}};
        };
    };
    ParticleSystem& a = make(configure(42));
    ParticleSystem& b = make(configure(42));
    ParticleSystem& c = make(configure(43));
    h.step(45);
    // Makes sure there is something to compare; two empty systems would match trivially.
    ASSERT_GT(a.particle_count(), 20u);
    // The loop indexes b with a's count, so the counts have to agree first.
    ASSERT_EQ(a.particle_count(), b.particle_count());
    bool differs = a.particle_count() != c.particle_count();
    for (std::size_t i = 0; i < a.particle_count(); ++i) {
        const auto& pa = a.particles()[i];
        const auto& pb = b.particles()[i];
        EXPECT_EQ(pa.position, pb.position) << i;
        EXPECT_EQ(pa.velocity, pb.velocity) << i;
        EXPECT_EQ(pa.remaining, pb.remaining) << i;
        EXPECT_EQ(pa.size, pb.size) << i;
        // c is indexed only while differs is false, which implies that its count equals a's and
        // the index is in range.
        if (!differs && pa.position != c.particles()[i].position) differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST_F(Particles, Motion_ConeDirectionsStartSpeedsGravityAndDrag) {
    // Seen from a turned emitter: every particle leaves within the cone around its up direction.
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    ParticleSystem& cone = make([](ParticleSystem& p) {
        // Velocities are then in world space and can be compared with the turned axis directly.
        p.main.simulation_space = eng::fx::SimulationSpace::world;
        p.main.start_speed = Range(3.0f, 5.0f);
        p.shape.angle = 20.0f;
        p.shape.radius = 0.0f;
    });
    cone.transform().set_rotation(turn);
    cone.emit(200);
    // The quarter turn around x takes the emitter's up direction from +y to +z.
    const glm::vec3 axis = turn * glm::vec3(0, 1, 0);
    for (const auto& p : cone.particles()) {
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 3.0f - 1e-4f);
        EXPECT_LE(speed, 5.0f + 1e-4f);
        // Rounding can push the dot product slightly above 1, where acos would return NaN.
        EXPECT_LE(glm::degrees(std::acos(std::min(glm::dot(p.velocity / speed, axis), 1.0f))), 20.0f + 0.01f);
    }

    // A particle at rest falls under gravity; one thrown sideways slows down under drag.
    ParticleSystem& fall = make([](ParticleSystem& p) {
        p.main.start_speed = Range(0.0f);
        p.main.gravity = 1.0f;
        p.shape.radius = 0.0f;
    });
    fall.emit(1);
    run(fall, 1.0f);
    // The exact fall is 4.905. Adding up speed frame by frame misses that by about 0.16, which the
    // tolerance allows.
    EXPECT_NEAR(fall.particles()[0].position.y, -0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(fall.particles()[0].velocity.y, -9.81f, 1e-3f);

    ParticleSystem& slow = make([](ParticleSystem& p) {
        p.main.start_speed = Range(10.0f);
        p.main.drag = 1.0f;
        p.shape.radius = 0.0f;
        p.shape.angle = 0.0f;
    });
    slow.emit(1);
    run(slow, 1.0f);
    // Drag decays exponentially: 10 / e is about 3.679. Multiplying by 1 - 1/30 each frame would
    // end at 3.617 and fail.
    EXPECT_NEAR(glm::length(slow.particles()[0].velocity), 10.0f * std::exp(-1.0f), 1e-3f);
}

TEST_F(Particles, SimulationSpace_LocalParticlesMoveWithTheEmitterWorldOnesStay) {
    const auto still = [](eng::fx::SimulationSpace space) {
        return [space](ParticleSystem& p) {
            p.main.simulation_space = space;
            p.main.start_speed = Range(0.0f);
            p.shape.radius = 0.0f;
        };
    };
    ParticleSystem& local = make(still(eng::fx::SimulationSpace::local), {1, 0, 0});
    ParticleSystem& world = make(still(eng::fx::SimulationSpace::world), {1, 0, 0});
    local.emit(1);
    world.emit(1);
    // The emitters move only after emission, so any change in a particle's place comes from its
    // simulation space.
    local.transform().set_position({6, 0, 0});
    world.transform().set_position({6, 0, 0});
    h.step(2);
    EXPECT_EQ(local.world_position(local.particles()[0]), glm::vec3(6, 0, 0));
    EXPECT_EQ(world.world_position(world.particles()[0]), glm::vec3(1, 0, 0));
    std::vector<eng::fx::ParticleQuad> quads;
    local.append_quads(quads);
    ASSERT_EQ(quads.size(), 1u);
    // Quads carry world positions, even for particles simulated in local space.
    EXPECT_EQ(quads[0].position, glm::vec3(6, 0, 0));
}

TEST_F(Particles, ColourAndSizeOverLife_ScaleTheStartValues) {
    ParticleSystem& ps = make([](ParticleSystem& p) {
        p.main.start_lifetime = Range(1.0f);
        p.main.start_size = Range(2.0f);
        p.main.start_colour = {1.0f, 0.5f, 0.5f, 1.0f};
        p.colour_over_life.keys = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 0.0f, 0.0f)}};
        p.size_over_life.keys = {{0.0f, 0.0f}, {0.25f, 1.0f}, {1.0f, 0.5f}};
    });
    ps.emit(1);
    // Age 0.625 of a life of 1 lies halfway between the size keys at 0.25 and 1, giving 0.75 times
    // the start size 2. Blue and alpha have fallen from 1 to 0.375, and blue is also scaled by its
    // start value 0.5.
    ps.simulate(0.625f);
    const auto& p = ps.particles()[0];
    EXPECT_NEAR(ps.size_of(p), 2.0f * 0.75f, 1e-5f);
    const glm::vec4 colour = ps.colour_of(p);
    EXPECT_NEAR(colour.x, 1.0f, 1e-5f);
    EXPECT_NEAR(colour.y, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.z, 0.5f * 0.375f, 1e-5f);
    EXPECT_NEAR(colour.w, 0.375f, 1e-5f);
}

TEST(Ramps, EvaluateBetweenAndBeyondTheirKeys) {
    // Two keys at 0.6 make a jump: just before it the ramp nears 3 (2.95 at 0.59), after it the
    // ramp runs from 5 down to 4. Outside the keys the nearest end value holds.
    eng::fx::SizeRamp ramp{{{0.2f, 1.0f}, {0.6f, 3.0f}, {0.6f, 5.0f}, {1.0f, 4.0f}}};
    const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.4f, 2.0f}, {0.59f, 2.95f},
                                             {0.8f, 4.5f}, {1.0f, 4.0f}, {2.0f, 4.0f}, {-1.0f, 1.0f}};
    for (auto [t, want] : cases) EXPECT_NEAR(ramp.evaluate(t), want, 1e-5f) << t;
    // An empty ramp gives 1, or white, and so leaves start size and colour unchanged.
    EXPECT_EQ(eng::fx::SizeRamp{}.evaluate(0.5f), 1.0f);
    EXPECT_EQ(eng::fx::ColourRamp{}.evaluate(0.5f), glm::vec4(1.0f));
}

TEST_F(Particles, PlayStopClearAndActivation) {
    ParticleSystem& ps = make([](ParticleSystem& p) { p.emission.rate_over_time = 10; });
    EXPECT_TRUE(ps.is_playing());
    run(ps, 0.5f);
    const float cycle = ps.cycle_time();
    ps.play();  // already playing: nothing restarts
    EXPECT_EQ(ps.cycle_time(), cycle);

    const std::size_t alive = ps.particle_count();
    ps.stop();
    run(ps, 0.5f);
    EXPECT_EQ(ps.particle_count(), alive);  // no new ones, the old ones live on
    EXPECT_TRUE(ps.is_alive());
    EXPECT_FALSE(ps.is_emitting());
    ps.emit(3);  // emitting by hand works while stopped
    EXPECT_EQ(ps.particle_count(), alive + 3);
    // With true, stop also removes the living particles, unlike the plain stop above.
    ps.stop(true);
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_FALSE(ps.is_alive());

    // Deactivation clears; activation plays again from the start of the cycle.
    ps.play();
    h.step(10);
    ps.scene_object().set_active(false);
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_FALSE(ps.is_playing());
    // An inactive system leaves the list of FxSystem, and this test made no other.
    EXPECT_EQ(eng::fx::FxSystem::current().particle_systems().size(), 0u);
    ps.scene_object().set_active(true);
    EXPECT_TRUE(ps.is_emitting());
    EXPECT_EQ(ps.cycle_time(), 0.0f);
    h.step(4);  // 0.13 s at 10 per second: the particles of 0 and 0.1 s
    EXPECT_EQ(ps.particle_count(), 2u);
}

TEST_F(Particles, AuthoredCalls_PlayStopAndEmitByName) {
    // Keeps the system idle after activation, so the 7 particles can come only from the message.
    ParticleSystem& ps = make([](ParticleSystem& p) { p.main.play_on_awake = false; });
    // Returns how many components ran the method; the 7 is handed on as its argument.
    EXPECT_EQ(eng::send_message(ps.scene_object(), "emit", 7), 1);
    EXPECT_EQ(ps.particle_count(), 7u);
    eng::send_message(ps.scene_object(), "play");
    EXPECT_TRUE(ps.is_emitting());
    eng::send_message(ps.scene_object(), "stop");
    EXPECT_FALSE(ps.is_emitting());
    // Stopping by name leaves living particles alone; removing them takes the separate "clear".
    EXPECT_EQ(ps.particle_count(), 7u);
    eng::send_message(ps.scene_object(), "clear");
    EXPECT_EQ(ps.particle_count(), 0u);
}

TEST_F(Particles, WrittenParticles_ALifetimeSetToZeroDiesAtTheNextUpdate) {
    ParticleSystem& ps = make([](ParticleSystem&) {});
    ps.emit(4);
    // particles() gives write access to the live pool. The zero takes effect at the next update,
    // not at once.
    ps.particles()[1].remaining = 0.0f;
    ps.particles()[2].position = {0, 5, 0};
    h.step(1);
    EXPECT_EQ(ps.particle_count(), 3u);
    // Looks for the moved particle by its height, not by index, because a removal may change the
    // order.
    bool moved_one_kept = false;
    for (const auto& p : ps.particles()) moved_one_kept = moved_one_kept || p.position.y > 4.0f;
    EXPECT_TRUE(moved_one_kept);
}

}  // namespace
