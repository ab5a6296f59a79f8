// Bodies: integration, push-out of solid colliders, position constraints, kinematic targets.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"

namespace {

using namespace eng::physics;

constexpr float dt = 0.02f;

class Bodies : public testing::TestWithParam<Broadphase> {
protected:
    PhysicsWorld world{WorldDef{.broadphase = GetParam()}};

    ColliderId box(glm::vec3 center, glm::vec3 half, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        ColliderDef def;
        def.shape = Box{glm::vec3(0.0f), half};
        def.pose.position = center;
        def.pose.rotation = rotation;
        return world.create_collider(def);
    }
    // A walking character: a capsule of radius 0.5 and height 2 on a body that keeps its height.
    BodyId character(glm::vec3 at) {
        const BodyId body = world.create_body({.position = at, .use_gravity = false, .freeze_y = true});
        ColliderDef def;
        def.shape = Capsule{glm::vec3(0.0f), 0.5f, 2.0f, Axis::y};
        def.body = body;
        world.create_collider(def);
        return body;
    }
    void walk(BodyId body, glm::vec3 velocity, int steps) {
        for (int i = 0; i < steps; ++i) {
            world.set_velocity(body, velocity);
            world.step(dt);
        }
    }
};

TEST_P(Bodies, Capsule_WalkingIntoABox_StopsAtItsFaceAndSlidesAlongIt) {
    box({5, 1, 0}, {0.5f, 1, 20});  // the face is at x = 4.5
    const BodyId walker = character({0, 1, 0});
    walk(walker, {3, 0, 1}, 150);
    const glm::vec3 p = world.position(walker);
    EXPECT_NEAR(p.x, 4.0f, 1e-3f);
    EXPECT_NEAR(p.z, 3.0f, 1e-3f);  // sideways motion is never held back
    EXPECT_EQ(p.y, 1.0f);
    // Motion into the face is removed from the velocity; the rest stays.
    EXPECT_NEAR(world.velocity(walker).x, 0.0f, 1e-4f);
    EXPECT_NEAR(world.velocity(walker).z, 1.0f, 1e-4f);
}

TEST_P(Bodies, FastCapsule_DoesNotPassThroughAThinRotatedWall) {
    // A wall turned -45 degrees about Y (facing the walker) through the origin, 0.1 thick.
    const glm::quat turn = glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0));
    box({0, 1, 0}, {0.05f, 1, 20}, turn);
    const BodyId walker = character({-3, 1, -3});
    walk(walker, {40, 0, 40}, 20);  // over a metre per step
    const glm::vec3 p = world.position(walker);
    // It rests against the face: its centre is radius + half thickness from the wall's plane.
    const glm::vec3 normal = turn * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::dot(p, normal), -0.55f, 1e-3f);
}

TEST_P(Bodies, Capsule_WalkingIntoACorner_StopsAtBothFaces) {
    box({5, 1, 0}, {0.5f, 1, 5});   // face at x = 4.5
    box({0, 1, 5}, {5, 1, 0.5f});   // face at z = 4.5
    const BodyId walker = character({0, 1, 0});
    walk(walker, {4, 0, 4}, 100);
    EXPECT_NEAR(world.position(walker).x, 4.0f, 1e-3f);
    EXPECT_NEAR(world.position(walker).z, 4.0f, 1e-3f);
}

TEST_P(Bodies, Gravity_DropsABodyOntoTheGround_WhereItRests) {
    box({0, -0.5f, 0}, {10, 0.5f, 10});  // the ground's top is y = 0
    const BodyId ball = world.create_body({.position = {0, 3, 0}});
    ColliderDef def;
    def.body = ball;  // a sphere of radius 0.5
    world.create_collider(def);
    for (int i = 0; i < 100; ++i) world.step(dt);
    EXPECT_NEAR(world.position(ball).y, 0.5f, 1e-3f);
    EXPECT_GT(world.velocity(ball).y, -0.2f);  // at most one step of gravity
    // Frozen on Y, it neither falls nor gathers vertical speed.
    const BodyId held = world.create_body({.position = {3, 3, 0}, .freeze_y = true});
    for (int i = 0; i < 10; ++i) world.step(dt);
    EXPECT_EQ(world.position(held).y, 3.0f);
    EXPECT_EQ(world.velocity(held).y, 0.0f);
}

TEST_P(Bodies, Kinematic_FollowsItsTarget_AndItsCollidersMoveWithIt) {
    const BodyId mover = world.create_body({.type = BodyType::kinematic});
    ColliderDef def;
    def.shape = Sphere{glm::vec3(0.0f), 1.0f};
    def.is_trigger = true;
    def.body = mover;
    def.pose.position = {0, 0, 2};  // relative to the body
    const ColliderId volume = world.create_collider(def);
    ColliderDef target;
    target.pose.position = {10, 0, 2};
    const ColliderId post = world.create_collider(target);

    world.move_kinematic(mover, {10, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    world.step(dt);
    EXPECT_EQ(world.position(mover), glm::vec3(10, 0, 0));
    EXPECT_NEAR(world.velocity(mover).x, 500.0f, 1e-2f);
    // Turned 90 degrees about Y, the offset (0, 0, 2) points along +X now.
    EXPECT_NEAR(world.world_pose(volume).position.x, 12.0f, 1e-4f);
    EXPECT_NEAR(world.world_pose(volume).position.z, 0.0f, 1e-4f);
    EXPECT_EQ(world.contact_count(), 0u);
    world.move_kinematic(mover, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    world.step(dt);
    ASSERT_EQ(world.contact_count(), 1u);
    EXPECT_EQ(world.contact_events()[0].other, post);
    EXPECT_EQ(world.velocity(mover), glm::vec3(0.0f));
    // Without a body, the collider stays where it is.
    world.destroy_body(mover);
    EXPECT_NEAR(world.world_pose(volume).position.z, 2.0f, 1e-4f);
    EXPECT_TRUE(world.body(volume).is_null());
}

TEST_P(Bodies, DynamicBody_IsPushedByKinematicAndFreeColliders_ButNotByItsOwn) {
    const BodyId walker = character({0, 1, 0});
    ColliderDef own;
    own.shape = Box{glm::vec3(0.0f), glm::vec3(1.0f)};
    own.body = walker;
    world.create_collider(own);  // overlaps the capsule, pushes nothing
    const BodyId pusher = world.create_body({.type = BodyType::kinematic, .position = {3, 1, 0}});
    ColliderDef wall;
    wall.shape = Box{glm::vec3(0.0f), {0.5f, 1, 5}};
    wall.body = pusher;
    world.create_collider(wall);
    world.step(dt);
    EXPECT_EQ(world.position(walker), glm::vec3(0, 1, 0));
    // The kinematic wall moves into the walker; the next step pushes the walker out of it
    // (its own box is pushed along, being part of the same body).
    world.move_kinematic(pusher, {1.5f, 1, 0}, glm::quat(1, 0, 0, 0));
    world.step(dt);
    world.step(dt);
    EXPECT_NEAR(world.position(walker).x, 1.5f - 0.5f - 1.0f, 1e-3f);
}

std::string mode_name(const testing::TestParamInfo<Broadphase>& mode) {
    return mode.param == Broadphase::grid ? "Grid" : "AllPairs";
}

INSTANTIATE_TEST_SUITE_P(BothModes, Bodies, testing::Values(Broadphase::grid, Broadphase::all_pairs), mode_name);

}  // namespace
