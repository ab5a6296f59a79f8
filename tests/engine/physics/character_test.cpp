// Character bodies: they follow their targets like kinematic bodies, then are pushed across the
// ground plane out of the solids they collide with, half way when the other is a character too.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"

namespace {

using namespace eng::physics;

constexpr float dt = 0.02f;
constexpr glm::quat no_turn(1, 0, 0, 0);

class Characters : public testing::TestWithParam<Broadphase> {
protected:
    PhysicsWorld world{WorldDef{.broadphase = GetParam()}};

    // A sheep-like character: a sphere of radius 0.5 resting on the ground.
    BodyId sheep(glm::vec3 at, int layer = 0) {
        const BodyId body = world.create_body({.type = BodyType::character, .position = at, .use_gravity = false});
        ColliderDef def;
        def.shape = Sphere{glm::vec3(0, 0.5f, 0), 0.5f};
        def.body = body;
        def.layer = layer;
        world.create_collider(def);
        return body;
    }
    ColliderId box(glm::vec3 center, glm::vec3 half, bool trigger = false) {
        ColliderDef def;
        def.shape = Box{glm::vec3(0.0f), half};
        def.pose.position = center;
        def.is_trigger = trigger;
        return world.create_collider(def);
    }
};

TEST_P(Characters, TwoOverlapping_AreEachPushedHalfWayApart_AcrossTheGround) {
    const BodyId a = sheep({0, 0, 0});
    const BodyId b = sheep({0.6f, 0, 0});  // 0.4 too close
    const BodyId low = sheep({5, 0, 0});
    const BodyId high = sheep({5.3f, 0.4f, 0});  // close, and higher up
    world.step(dt);
    EXPECT_NEAR(world.position(a).x, -0.2f, 1e-4f);
    EXPECT_NEAR(world.position(b).x, 0.8f, 1e-4f);
    // Only across the ground: heights stay as they were.
    EXPECT_EQ(world.position(low).y, 0.0f);
    EXPECT_EQ(world.position(high).y, 0.4f);
    EXPECT_GE(glm::distance(world.position(low), world.position(high)), 1.0f - 1e-4f);
    // Apart now, they stay where they are; the push shows in the velocity of that step only.
    world.step(dt);
    EXPECT_NEAR(world.position(a).x, -0.2f, 1e-4f);
    EXPECT_EQ(world.velocity(a), glm::vec3(0.0f));
}

TEST_P(Characters, AreKeptOutOfOtherSolids_AndFollowTheirTargets) {
    box({2, 1, 0}, {0.5f, 1, 5});  // a fence whose face is at x = 1.5
    const BodyId walker = sheep({0, 0, 0});
    // Sent into the fence, it follows the target and is pushed back out to the face.
    world.move_kinematic(walker, {1.3f, 0, 0}, no_turn);
    world.step(dt);
    EXPECT_NEAR(world.position(walker).x, 1.0f, 1e-4f);
    world.move_kinematic(walker, {1.0f, 0, 3}, no_turn);
    world.step(dt);
    EXPECT_NEAR(world.position(walker).z, 3.0f, 1e-4f);
    EXPECT_NEAR(world.velocity(walker).z, 3.0f / dt, 1e-2f);
}

TEST_P(Characters, DynamicBodies_PushThemAside_AndAreNotHeldBack) {
    const BodyId herder = world.create_body({.position = {-2, 1, 0}, .use_gravity = false, .freeze_y = true});
    ColliderDef capsule;
    capsule.shape = Capsule{glm::vec3(0.0f), 0.5f, 2.0f, Axis::y};
    capsule.body = herder;
    world.create_collider(capsule);
    const BodyId flock = sheep({0, 0, 0.2f});
    for (int i = 0; i < 40; ++i) {
        world.set_velocity(herder, {5, 0, 0});
        world.step(dt);
    }
    EXPECT_NEAR(world.position(herder).x, 2.0f, 1e-3f);  // walked straight through
    // The sheep was shoved off the herder's line, to the side it stood on.
    EXPECT_GT(world.position(flock).z, 0.9f);
}

TEST_P(Characters, TriggersAndLayersThatDoNotCollide_PushNothing) {
    world.layers().set_collides(0, 3, false);
    box({0, 1, 0}, {3, 1, 3}, true);  // a trigger around them
    const BodyId a = sheep({0, 0, 0});
    const BodyId ghost = sheep({0.2f, 0, 0}, 3);
    world.step(dt);
    EXPECT_EQ(world.position(a), glm::vec3(0, 0, 0));
    EXPECT_EQ(world.position(ghost), glm::vec3(0.2f, 0, 0));
}

TEST_P(Characters, ACrowdPushedTogether_EndsWithNoTwoOverlapping) {
    std::vector<BodyId> crowd;
    for (int i = 0; i < 40; ++i) {
        const float angle = 2.4f * static_cast<float>(i);  // a tight spiral, all within 1.3 of the centre
        const float r = 0.2f * std::sqrt(static_cast<float>(i));
        crowd.push_back(sheep({r * std::cos(angle), 0, r * std::sin(angle)}));
    }
    for (int i = 0; i < 100; ++i) world.step(dt);
    float closest = 10.0f;
    for (std::size_t i = 0; i < crowd.size(); ++i)
        for (std::size_t j = i + 1; j < crowd.size(); ++j)
            closest = std::min(closest, glm::distance(world.position(crowd[i]), world.position(crowd[j])));
    EXPECT_GT(closest, 0.99f);
    for (const BodyId b : crowd) EXPECT_EQ(world.position(b).y, 0.0f);
}

std::string mode_name(const testing::TestParamInfo<Broadphase>& mode) {
    return mode.param == Broadphase::grid ? "Grid" : "AllPairs";
}

INSTANTIATE_TEST_SUITE_P(BothModes, Characters, testing::Values(Broadphase::grid, Broadphase::all_pairs), mode_name);

}  // namespace
