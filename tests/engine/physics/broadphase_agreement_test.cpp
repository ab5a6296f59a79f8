// The grid broadphase with incremental pair tracking must give exactly what testing every pair
// gives: the same events, body positions and query answers, step after step, on a scene that keeps
// changing in every way the world allows between steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"

namespace {

using namespace eng::physics;

// A small deterministic generator, so the scene is the same on every platform.
class Rng {
  public:
    // The seed fixes the whole scene. Adding, removing or reordering a draw shifts the ones after
    // it, which also changes the event counts that the tests check at their end.
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint32_t next() {
        // A linear congruential step that relies on unsigned wraparound modulo 2^64. The low bits
        // of such a generator repeat quickly, so only the top 31 bits are returned: results stay
        // below 2^31.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    float uniform(float lo, float hi) {
        // One of a million evenly spaced values, from lo to just short of hi: between 0 and 1 the
        // largest is 0.999999.
        return lo + (hi - lo) * static_cast<float>(next() % 1000000u) / 1000000.0f;
    }
    // n must be positive, since the remainder by 0 is undefined.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // With p = 0 this is false and with p = 1 true whatever is drawn, because the draw lies
    // between 0 and 0.999999. The crowd test relies on both ends. One number is used up whatever p
    // is.
    bool chance(float p) { return uniform(0.0f, 1.0f) < p; }

  private:
    std::uint64_t state_;
};

using EventKey =
    std::tuple<int, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint64_t, std::uint64_t>;

// A step's events, in the order the world raised them.
std::vector<EventKey> Keys(const PhysicsWorld& world) {
    std::vector<EventKey> out;
    // The generation goes in beside the index, so a slot that holds different occupants in the two
    // worlds does not compare as equal.
    for (const ContactEvent& e : world.contact_events())
        out.emplace_back(static_cast<int>(e.phase), e.trigger.index, e.trigger.generation, e.other.index,
                         e.other.generation, e.trigger_user_data, e.other_user_data);
    return out;
}

// Both worlds receive every call; ids agree because both allocate slots the same way.
struct Twin {
    PhysicsWorld grid{WorldDef{.cell_size = 2.0f, .broadphase = Broadphase::grid}};
    PhysicsWorld all{WorldDef{.cell_size = 2.0f, .broadphase = Broadphase::all_pairs}};

    // Runs f on each world and returns what the grid world gave; the other result is dropped, so
    // the ids the tests keep come from the grid world. Because f runs twice, random values have to
    // be drawn before the call: a draw inside f would hand the two worlds different values.
    template <class F>
    auto both(F&& f) {
        f(all);
        return f(grid);
    }
};

// The sphere sits up to 0.3 off its origin, so turning its pose moves it. The capsule's height can
// come out below twice its radius, for example 0.5 with a radius of 1.0.
Shape random_shape(Rng& rng) {
    switch (rng.below(3)) {
        case 0:
            return Sphere{glm::vec3(rng.uniform(-0.3f, 0.3f), 0, 0), rng.uniform(0.2f, 2.0f)};
        case 1:
            return Box{glm::vec3(0),
                       glm::vec3(rng.uniform(0.1f, 2.0f), rng.uniform(0.1f, 2.0f), rng.uniform(0.1f, 2.0f))};
        default:
            return Capsule{glm::vec3(0), rng.uniform(0.2f, 1.0f), rng.uniform(0.5f, 4.0f),
                           static_cast<Axis>(rng.below(3))};
    }
}

Pose random_pose(Rng& rng, float extent) {
    Pose p;
    p.position = {rng.uniform(-extent, extent), rng.uniform(-2.0f, 2.0f), rng.uniform(-extent, extent)};
    // The axis has a y of 1 before it is normalized, so its length cannot be zero. It leans at
    // most about 55 degrees from the vertical.
    p.rotation = glm::angleAxis(rng.uniform(0.0f, 6.28f),
                                glm::normalize(glm::vec3(rng.uniform(-1, 1), 1.0f, rng.uniform(-1, 1))));
    // One pose in five gets a scale that differs per axis; the others keep the default scale.
    if (rng.chance(0.2f))
        p.scale = glm::vec3(rng.uniform(0.5f, 2.0f), rng.uniform(0.5f, 2.0f), rng.uniform(0.5f, 2.0f));
    return p;
}

// Builds the same scene in both worlds, then for 400 steps makes random changes, steps both and
// compares them. The comparisons are fatal asserts, so the test ends at the first step that
// differs instead of reporting the follow-up differences of worlds that have already drifted
// apart.
TEST(BroadphaseAgreement, GridAndAllPairs_AgreeOnARandomChangingScene) {
    Rng rng(20240611);
    Twin w;
    std::vector<ColliderId> colliders;
    std::vector<BodyId> dynamic_bodies;
    std::vector<BodyId> kinematic_bodies;
    constexpr float extent = 20.0f;

    // Colliders get layers 0 to 3 below, so these two settings give one pair of different layers
    // and one layer with itself that ignore each other.
    w.both([](PhysicsWorld& world) {
        world.layers().set_collides(1, 2, false);
        world.layers().set_collides(3, 3, false);
    });
    // A null body gives a free collider at a random pose; otherwise the collider keeps the
    // identity pose on its body. The id is added to the list and stays there after the collider is
    // destroyed, so users of the list have to expect stale ids.
    auto create = [&](BodyId body) {
        ColliderDef def;
        def.shape = random_shape(rng);
        def.pose = body.is_null() ? random_pose(rng, extent) : Pose{};
        def.is_trigger = rng.chance(0.35f);
        def.layer = rng.below(4);
        def.body = body;
        def.user_data = rng.next();
        colliders.push_back(w.both([&](PhysicsWorld& world) { return world.create_collider(def); }));
    };
    // Ground-level walls, one collider far bigger than the grid cells, and free colliders.
    for (int i = 0; i < 10; ++i) {
        ColliderDef wall;
        wall.shape = Box{glm::vec3(0), glm::vec3(rng.uniform(0.2f, 4.0f), 1.0f, rng.uniform(0.2f, 4.0f))};
        wall.pose.position = {rng.uniform(-extent, extent), 0.0f, rng.uniform(-extent, extent)};
        colliders.push_back(w.both([&](PhysicsWorld& world) { return world.create_collider(wall); }));
    }
    ColliderDef huge;
    // Half extents of 30 cover the whole area of 20 to each side, about 30 cells of size 2 along x
    // and z. Its top lies at -2.5, within reach of the larger shapes placed down to y = -2.
    huge.shape = Box{glm::vec3(0), glm::vec3(30.0f, 0.5f, 30.0f)};
    huge.pose.position = {0, -3.0f, 0};
    huge.is_trigger = true;
    colliders.push_back(w.both([&](PhysicsWorld& world) { return world.create_collider(huge); }));
    for (int i = 0; i < 120; ++i)
        create({});
    for (int i = 0; i < 12; ++i) {
        // Dynamic, kinematic, dynamic, character, ...: the last two are followed from outside.
        const bool kinematic = i % 2 == 1;
        BodyDef def;
        def.type = !kinematic ? BodyType::dynamic : i % 4 == 3 ? BodyType::character : BodyType::kinematic;
        def.position = {rng.uniform(-extent, extent), 0.0f, rng.uniform(-extent, extent)};
        // The dynamic bodies alternate: i = 0, 4, 8 fall under gravity, while i = 2, 6, 10 have no
        // gravity and a frozen height.
        def.use_gravity = i % 4 == 0;
        def.freeze_y = i % 4 == 2;
        const BodyId body = w.both([&](PhysicsWorld& world) { return world.create_body(def); });
        (kinematic ? kinematic_bodies : dynamic_bodies).push_back(body);
        create(body);
        if (rng.chance(0.5f)) create(body);
    }

    std::vector<ColliderId> found_grid;
    std::vector<ColliderId> found_all;
    std::size_t total_events = 0;
    for (int step = 0; step < 400; ++step) {
        // Changes between steps.
        for (const ColliderId id : colliders) {
            // Ids of destroyed colliders are still in the list. Questions about the current state
            // go to the grid world alone, and the answer drives both worlds.
            if (!w.grid.is_valid(id)) continue;
            if (rng.chance(0.25f)) {
                Pose p = w.grid.pose(id);
                // A collider on a body is moved by that body, not by set_pose. The continue also
                // skips the remaining changes for this collider in this step.
                if (!w.grid.body(id).is_null()) continue;
                // One move in ten is a jump to a new place, rotation and perhaps scale. The others
                // shift by at most 0.5 per axis, a quarter of a cell, so many of them stay within
                // the same cells.
                if (rng.chance(0.1f))
                    p = random_pose(rng, extent);
                else
                    p.position += glm::vec3(rng.uniform(-0.5f, 0.5f), 0.0f, rng.uniform(-0.5f, 0.5f));
                w.both([&](PhysicsWorld& world) { world.set_pose(id, p); });
            }
            if (rng.chance(0.01f)) {
                const bool on = !w.grid.is_enabled(id);
                w.both([&](PhysicsWorld& world) { world.set_enabled(id, on); });
            }
            // With about 150 colliders, a chance of 0.004 makes roughly 0.6 such changes per step
            // for each of trigger, layer and shape.
            if (rng.chance(0.004f)) {
                const bool trigger = !w.grid.is_trigger(id);
                w.both([&](PhysicsWorld& world) { world.set_trigger(id, trigger); });
            }
            if (rng.chance(0.004f)) {
                const int layer = rng.below(4);
                w.both([&](PhysicsWorld& world) { world.set_layer(id, layer); });
            }
            if (rng.chance(0.004f)) {
                const Shape shape = random_shape(rng);
                w.both([&](PhysicsWorld& world) { world.set_shape(id, shape); });
            }
        }
        // The pick can land on an id destroyed earlier, so both worlds also receive calls with
        // stale ids.
        if (rng.chance(0.3f)) {
            const ColliderId id =
                colliders[static_cast<std::size_t>(rng.below(static_cast<int>(colliders.size())))];
            w.both([&](PhysicsWorld& world) { world.destroy_collider(id); });
        }
        // Creation waits until the loop over the colliders is done, because push_back may
        // reallocate the vector being iterated.
        if (rng.chance(0.3f)) create({});
        // Half of these attach the collider to one of the first four dynamic bodies, the other
        // half pass a null body, which frees it to be moved by the loop above.
        if (rng.chance(0.02f)) {
            const ColliderId id =
                colliders[static_cast<std::size_t>(rng.below(static_cast<int>(colliders.size())))];
            const BodyId body =
                rng.chance(0.5f) ? dynamic_bodies[static_cast<std::size_t>(rng.below(4))] : BodyId{};
            w.both([&](PhysicsWorld& world) { world.set_body(id, body); });
        }
        // Pairs between layers 0 and 1 can start or stop colliding here although neither collider
        // has moved or changed.
        if (rng.chance(0.02f)) {
            const bool on = rng.chance(0.5f);
            w.both([&](PhysicsWorld& world) { world.layers().set_collides(0, 1, on); });
        }
        for (const BodyId body : dynamic_bodies) {
            const glm::vec3 v(rng.uniform(-6.0f, 6.0f), 0.0f, rng.uniform(-6.0f, 6.0f));
            // Only the horizontal velocity is replaced. Each world keeps its own vertical speed,
            // so gravity goes on building up from step to step.
            w.both([&](PhysicsWorld& world) {
                world.set_velocity(body, v + glm::vec3(0, world.velocity(body).y, 0));
            });
            if (rng.chance(0.02f)) {
                const glm::vec3 to(rng.uniform(-extent, extent), 0.0f, rng.uniform(-extent, extent));
                w.both([&](PhysicsWorld& world) { world.set_body_pose(body, to, glm::quat(1, 0, 0, 0)); });
            }
        }
        // The target is taken from where the body ended, not from its last target, so a character
        // that was pushed aside continues from there.
        for (const BodyId body : kinematic_bodies) {
            const glm::vec3 to =
                w.grid.position(body) + glm::vec3(rng.uniform(-0.4f, 0.4f), 0.0f, rng.uniform(-0.4f, 0.4f));
            const glm::quat turn = glm::angleAxis(rng.uniform(0.0f, 6.28f), glm::vec3(0, 1, 0));
            w.both([&](PhysicsWorld& world) { world.move_kinematic(body, to, turn); });
        }

        w.both([](PhysicsWorld& world) { world.step(0.02f); });

        // Equality is exact here and for the floats below. That holds only if both modes resolve
        // contacts in the same order, since pushes applied in another order would round
        // differently.
        ASSERT_EQ(Keys(w.grid), Keys(w.all)) << "events differ at step " << step;
        total_events += w.grid.contact_events().size();
        for (const BodyId body : kinematic_bodies)
            ASSERT_EQ(w.grid.position(body), w.all.position(body))
                << "followed body differs at step " << step;
        for (const BodyId body : dynamic_bodies) {
            ASSERT_EQ(w.grid.position(body), w.all.position(body)) << "body differs at step " << step;
            ASSERT_EQ(w.grid.velocity(body), w.all.velocity(body)) << "velocity differs at step " << step;
        }

        const glm::vec3 centre(rng.uniform(-extent, extent), 0.0f, rng.uniform(-extent, extent));
        const float radius = rng.uniform(0.5f, 6.0f);
        // Combining two draws sets each of the low 31 bits with a chance of 3/4, so a query
        // usually covers most of the four layers but seldom all other bits matter.
        const LayerMask mask = rng.next() | rng.next();
        const bool triggers = rng.chance(0.5f);
        w.grid.overlap_sphere(centre, radius, mask, triggers, found_grid);
        w.all.overlap_sphere(centre, radius, mask, triggers, found_all);
        // Comparing the vectors checks the order of the results as well as their content.
        ASSERT_EQ(found_grid, found_all) << "sphere query differs at step " << step;
        const glm::quat turn = glm::angleAxis(rng.uniform(0.0f, 6.28f), glm::vec3(0, 1, 0));
        w.grid.overlap_box(centre, glm::vec3(radius, 1.0f, 2.0f), turn, mask, triggers, found_grid);
        w.all.overlap_box(centre, glm::vec3(radius, 1.0f, 2.0f), turn, mask, triggers, found_all);
        ASSERT_EQ(found_grid, found_all) << "box query differs at step " << step;
        const glm::vec3 direction(rng.uniform(-1, 1), rng.uniform(-0.3f, 0.3f), rng.uniform(-1, 1));
        // The longest rays exceed the diagonal of the area, 40 by 40 or about 56.6, so some cross
        // all of it. The direction is passed on without being normalized.
        const float reach = rng.uniform(1.0f, 60.0f);
        const auto hit_grid =
            w.grid.raycast(centre + glm::vec3(0, 0.5f, 0), direction, reach, mask, triggers);
        const auto hit_all = w.all.raycast(centre + glm::vec3(0, 0.5f, 0), direction, reach, mask, triggers);
        ASSERT_EQ(hit_grid.has_value(), hit_all.has_value()) << "ray differs at step " << step;
        // Two misses count as agreement. The assert before this makes it certain that hit_all
        // holds a value too.
        if (hit_grid) {
            ASSERT_EQ(hit_grid->collider, hit_all->collider) << "ray differs at step " << step;
            ASSERT_EQ(hit_grid->distance, hit_all->distance) << "ray differs at step " << step;
        }
    }
    // The scene was busy: there was something to agree on.
    EXPECT_GT(total_events, 10000u);
}

// A crowd of volumes that see only a few seekers (sheep's awareness volumes and one herder): the
// seekers' grid is tiny beside the crowd's, part of the crowd moves in each step and part stands
// still, some volumes ride bodies, and a few loose triggers overlap the crowd.
TEST(BroadphaseAgreement, GridAndAllPairs_AgreeOnACrowdWatchingAFewSeekers) {
    Rng rng(20261226);
    Twin w;
    constexpr int seeker = 1, crowd = 2, loose = 3;
    // First switches off all pairs among layers 0 to 3, then allows only crowd with seeker and
    // crowd with loose. The volumes therefore ignore each other, however much they overlap, and
    // seekers ignore the loose triggers.
    w.both([&](PhysicsWorld& world) {
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                world.layers().set_collides(a, b, false);
        world.layers().set_collides(crowd, seeker, true);
        world.layers().set_collides(crowd, loose, true);
    });
    constexpr float extent = 24.0f;
    std::vector<BodyId> seekers;
    for (int i = 0; i < 2; ++i) {
        BodyDef def;
        def.type = BodyType::kinematic;
        def.use_gravity = false;
        def.position = {rng.uniform(-extent, extent), 0.0f, rng.uniform(-extent, extent)};
        const BodyId body = w.both([&](PhysicsWorld& world) { return world.create_body(def); });
        ColliderDef c;
        c.shape = Capsule{glm::vec3(0), 0.5f, 2.0f, Axis::y};
        c.layer = seeker;
        c.body = body;
        // Starts at 1000 to stay apart from the crowd, whose numbers run from 0 to 95.
        c.user_data = 1000u + static_cast<std::uint64_t>(i);
        w.both([&](PhysicsWorld& world) { return world.create_collider(c); });
        seekers.push_back(body);
    }
    std::vector<BodyId> riders;
    std::vector<ColliderId> volumes;
    for (int i = 0; i < 96; ++i) {
        ColliderDef c;
        // A volume is several cells wide: at radius 3 it measures 6 across, which is three or four
        // cells of size 2 along an axis.
        c.shape = Sphere{glm::vec3(0, 0.4f, 0), rng.uniform(2.0f, 4.0f)};
        c.is_trigger = true;
        c.layer = crowd;
        c.user_data = static_cast<std::uint64_t>(i);
        const glm::vec3 at(rng.uniform(-extent, extent), 0.0f, rng.uniform(-extent, extent));
        // Even volumes ride a character body, odd ones are free and placed by their own pose. The
        // riders carry nothing but a trigger, so no solid pushes them off their targets.
        if (i % 2 == 0) {
            BodyDef def;
            def.type = BodyType::character;
            def.use_gravity = false;
            def.position = at;
            c.body = w.both([&](PhysicsWorld& world) { return world.create_body(def); });
            riders.push_back(c.body);
        } else {
            c.pose.position = at;
        }
        volumes.push_back(w.both([&](PhysicsWorld& world) { return world.create_collider(c); }));
    }
    std::vector<ColliderId> loose_triggers;
    for (int i = 0; i < 3; ++i) {
        ColliderDef c;
        c.shape = Box{glm::vec3(0), glm::vec3(1.0f, 1.0f, 1.0f)};
        c.is_trigger = true;
        c.layer = loose;
        c.pose.position = {rng.uniform(-extent, extent), 0.0f, rng.uniform(-extent, extent)};
        loose_triggers.push_back(w.both([&](PhysicsWorld& world) { return world.create_collider(c); }));
    }

    std::size_t enters = 0;
    for (int step = 0; step < 600; ++step) {
        // The seekers get a new target in every step, also when the crowd stands still, so
        // contacts can change through their movement alone.
        for (const BodyId body : seekers) {
            const glm::vec3 to =
                glm::clamp(w.grid.position(body) + glm::vec3(rng.uniform(-1, 1), 0, rng.uniform(-1, 1)),
                           glm::vec3(-extent), glm::vec3(extent));
            w.both([&](PhysicsWorld& world) { world.move_kinematic(body, to, glm::quat(1, 0, 0, 0)); });
        }
        // Some steps nobody in the crowd moves, some steps everybody does, mostly a part of it.
        const float share = step % 7 == 3 ? 0.0f : step % 11 == 5 ? 1.0f : 0.4f;
        for (const BodyId body : riders)
            if (rng.chance(share)) {
                const glm::vec3 to =
                    w.grid.position(body) + glm::vec3(rng.uniform(-0.3f, 0.3f), 0, rng.uniform(-0.3f, 0.3f));
                w.both([&](PhysicsWorld& world) { world.move_kinematic(body, to, glm::quat(1, 0, 0, 0)); });
            }
        for (const ColliderId id : volumes) {
            // Volumes on bodies were already moved with them above. Only the free ones are moved
            // and switched on or off here.
            if (!w.grid.body(id).is_null()) continue;
            // Free volumes move at half the share: 0.2 in an ordinary step and 0.5 when all riders
            // move. Step 38 meets both special conditions (38 % 7 is 3, 38 % 11 is 5); the zero
            // share is tested first, so nobody in the crowd moves.
            if (rng.chance(share * 0.5f)) {
                Pose p = w.grid.pose(id);
                p.position += glm::vec3(rng.uniform(-0.3f, 0.3f), 0, rng.uniform(-0.3f, 0.3f));
                w.both([&](PhysicsWorld& world) { world.set_pose(id, p); });
            }
            if (rng.chance(0.005f)) {
                const bool on = !w.grid.is_enabled(id);
                w.both([&](PhysicsWorld& world) { world.set_enabled(id, on); });
            }
        }
        for (const ColliderId id : loose_triggers)
            if (rng.chance(0.5f)) {
                Pose p = w.grid.pose(id);
                p.position = glm::clamp(p.position + glm::vec3(rng.uniform(-1, 1), 0, rng.uniform(-1, 1)),
                                        glm::vec3(-extent), glm::vec3(extent));
                w.both([&](PhysicsWorld& world) { world.set_pose(id, p); });
            }

        w.both([](PhysicsWorld& world) { world.step(0.02f); });
        ASSERT_EQ(Keys(w.grid), Keys(w.all)) << "events differ at step " << step;
        for (const ContactEvent& e : w.grid.contact_events())
            enters += e.phase == ContactPhase::enter ? 1 : 0;
    }
    // Only enters are counted: stays would add up even if no contact ever changed.
    EXPECT_GT(enters, 300u);
}

}  // namespace
