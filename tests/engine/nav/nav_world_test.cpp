#include "engine/nav/nav_world.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/platform/log.h"

namespace eng::nav {
namespace {

constexpr float dt = 1.0f / 30.0f;

float flat_distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

float yaw_degrees(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// A 20 × 20 field, top at y = 0.
class NavWorldTest : public testing::Test {
  protected:
    NavWorldTest() {
        NavGeometry g;
        g.add_walkable({{0, -1, 0}, {20, 0, 20}});
        world.build(std::move(g));
    }

    // Updates the agent once per frame until it is no longer moving; `before` runs ahead of each
    // update (the game's part of the frame). Returns the pose after every update.
    std::vector<AgentPose> walk(AgentId id, AgentPose& pose, int max_frames,
                                const std::function<void(int)>& before = {}) {
        std::vector<AgentPose> out;
        for (int f = 0; f < max_frames && world.status(id) == AgentStatus::moving; ++f) {
            if (before) before(f);
            world.update_agent(id, dt, pose);
            out.push_back(pose);
        }
        return out;
    }

    NavWorld world;
};

TEST_F(NavWorldTest, Destination_OffTheMeshStopsAtTheNearestWalkablePoint) {
    AgentPose pose{{10, 0, 10}};
    const AgentId id = world.create_agent({}, pose.position);
    const glm::vec3 off{30, 0, 12};
    ASSERT_TRUE(world.set_destination(id, off));
    const glm::vec3 edge = *world.mesh().nearest_point(off);
    EXPECT_LT(glm::distance(*world.destination(id), edge), 1e-4f);

    walk(id, pose, 300);
    EXPECT_EQ(world.status(id), AgentStatus::idle);
    EXPECT_LT(glm::distance(pose.position, edge), 0.01f);
    EXPECT_GT(pose.position.x, 18.8f);
    EXPECT_LT(pose.position.x, 19.7f);
    EXPECT_EQ(world.current_speed(id), 0.0f);
}

TEST_F(NavWorldTest, Agent_WalksAroundAnObstacleAndArrivesOnItsDestination) {
    world.geometry().add_obstacle({{9, -0.5f, 2}, {11, 2, 20}});  // a wall with a gap at z < 2
    ASSERT_TRUE(world.rebuild_changed());
    AgentPose pose{{5, 0, 15}};
    const AgentId id = world.create_agent({}, pose.position);
    const glm::vec3 goal{15, 0, 15};
    world.set_destination(id, goal);

    const auto poses = walk(id, pose, 600);
    EXPECT_EQ(world.status(id), AgentStatus::idle);
    EXPECT_LT(glm::distance(pose.position, goal), 0.06f);
    float travelled = 0.0f;
    glm::vec3 prev{5, 0, 15};
    for (const AgentPose& p : poses) {
        // Keeps clear of the wall: the mesh is eroded by the agent radius, give or take its cell size.
        const float dx = std::max({9.0f - p.position.x, 0.0f, p.position.x - 11.0f});
        const float dz = std::max(2.0f - p.position.z, 0.0f);
        ASSERT_GT(std::hypot(dx, dz), 0.25f) << p.position.x << ", " << p.position.z;
        ASSERT_TRUE(world.mesh().is_walkable(p.position)) << p.position.x << ", " << p.position.z;
        travelled += glm::distance(prev, p.position);
        prev = p.position;
    }
    EXPECT_GT(travelled, 25.0f) << "the detour through the gap is much longer than the 10 m straight line";
}

TEST_F(NavWorldTest, LongPath_IsFollowedInPiecesToTheEnd) {
    // A zigzag between walls needs more corners than an agent keeps at once.
    NavGeometry g;
    g.add_walkable({{0, -1, 0}, {44, 0, 20}});
    for (int i = 1; i <= 10; ++i) {
        const float x = 4.0f * static_cast<float>(i);
        const bool gap_high = i % 2 == 0;
        g.add_obstacle({{x - 0.3f, -0.5f, gap_high ? 0.0f : 4.0f}, {x + 0.3f, 2, gap_high ? 16.0f : 20.0f}});
    }
    ASSERT_TRUE(world.build(std::move(g)));
    AgentPose pose{{2, 0, 10}};
    const AgentId id = world.create_agent({8.0f, 20.0f, 400.0f}, pose.position);
    const glm::vec3 goal{42, 0, 10};
    ASSERT_GT(world.mesh().find_path(pose.position, goal).size(), 12u);
    world.set_destination(id, goal);
    for (const AgentPose& p : walk(id, pose, 3000))
        ASSERT_TRUE(world.mesh().is_walkable(p.position));
    EXPECT_EQ(world.status(id), AgentStatus::idle);
    EXPECT_LT(glm::distance(pose.position, goal), 0.06f);
}

TEST_F(NavWorldTest, Disabled_AgentLeavesThePoseAloneAndForgetsItsTrip) {
    AgentPose pose{{4, 0, 4}};
    const AgentId id = world.create_agent({}, pose.position);
    world.set_destination(id, {16, 0, 16});
    for (int i = 0; i < 10; ++i)
        world.update_agent(id, dt, pose);
    ASSERT_GT(world.current_speed(id), 0.0f);

    world.set_enabled(id, false, pose.position);
    EXPECT_EQ(world.status(id), AgentStatus::disabled);
    {
        log::Capture capture;
        EXPECT_FALSE(world.set_destination(id, {2, 0, 2}));
        EXPECT_TRUE(capture.contains("disabled", log::Level::warning));
    }
    AgentPose moved{{30, 5, -7}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0))};  // off the mesh: still untouched
    const AgentPose before = moved;
    for (int i = 0; i < 5; ++i)
        world.update_agent(id, dt, moved);
    EXPECT_EQ(moved.position, before.position);
    EXPECT_EQ(moved.rotation, before.rotation);

    // Re-enabled, nothing of the old trip remains: it stands still until sent somewhere.
    AgentPose back{{6, 0, 6}};
    world.set_enabled(id, true, back.position);
    EXPECT_EQ(world.status(id), AgentStatus::idle);
    EXPECT_FALSE(world.destination(id));
    EXPECT_EQ(world.current_speed(id), 0.0f);
    for (int i = 0; i < 5; ++i)
        world.update_agent(id, dt, back);
    EXPECT_LT(glm::distance(back.position, glm::vec3(6, 0, 6)), 0.06f);
}

TEST_F(NavWorldTest, Enable_StartsFromTheGivenPositionProjectedToTheMesh) {
    struct Case {
        glm::vec3 given;
        const char* what;
    };
    const Case cases[] = {{{6, 0, 14}, "on the mesh"},
                          {{6, 1.2f, 14}, "dropped from above"},
                          {{23, 0, 14}, "beside the field"}};
    for (const Case& c : cases) {
        const AgentId id = world.create_agent();
        const auto placed = world.set_enabled(id, true, c.given);
        ASSERT_TRUE(placed) << c.what;
        EXPECT_EQ(*placed, *world.mesh().nearest_point(c.given)) << c.what;
        AgentPose pose{c.given};
        world.update_agent(id, dt, pose);  // no destination yet: only the placement
        EXPECT_EQ(pose.position, *placed) << c.what;

        world.set_destination(id, {6, 0, 4});
        world.update_agent(id, dt, pose);
        EXPECT_LT(glm::distance(pose.position, *placed), 0.01f) << c.what << ": walks on from there";
        EXPECT_GT(glm::distance(pose.position, *placed), 0.0f) << c.what;
        world.destroy_agent(id);
    }
}

TEST_F(NavWorldTest, SameDestinationEveryStep_ApproachesSmoothlyAndStopsOnIt) {
    const float jitters[] = {0.0f, 0.005f};  // the same point, or the same point give or take 5 mm
    for (float jitter : jitters) {
        AgentPose pose{{3, 0, 3}};
        const AgentId id = world.create_agent({}, pose.position);
        const glm::vec3 goal{16, 0, 12};
        float last_distance = flat_distance(pose.position, goal);
        for (int f = 0; f < 600 && last_distance > 0.0f; ++f) {
            world.set_destination(id, goal + glm::vec3((f % 2) ? jitter : -jitter, 0, 0));
            world.update_agent(id, dt, pose);
            const float d = flat_distance(pose.position, goal);
            ASSERT_LT(d, last_distance) << "frame " << f << ", jitter " << jitter;
            if (world.status(id) == AgentStatus::moving)
                ASSERT_GT(world.current_speed(id), 0.0f) << "frame " << f << ", jitter " << jitter;
            else
                break;
            last_distance = d;
        }
        EXPECT_EQ(world.status(id), AgentStatus::idle) << jitter;
        EXPECT_LT(flat_distance(pose.position, goal), 0.01f) << jitter;
        world.destroy_agent(id);
    }
}

TEST_F(NavWorldTest, SpeedZero_AddsNothingWhileSomeoneElseCarriesTheObject) {
    AgentPose pose{{3, 0, 10}};
    const AgentId id = world.create_agent({}, pose.position);
    const glm::vec3 goal{17, 0, 10};
    world.set_destination(id, goal);
    for (int i = 0; i < 15; ++i)
        world.update_agent(id, dt, pose);

    world.set_speed(id, 0.0f);
    for (int i = 0; i < 20; ++i) {
        pose.position += glm::vec3(0, 0, 0.2f);  // a spline carries the object sideways
        const AgentPose carried = pose;
        world.update_agent(id, dt, pose);
        ASSERT_EQ(pose.position, carried.position);
        ASSERT_EQ(pose.rotation, carried.rotation);
    }
    EXPECT_EQ(world.current_speed(id), 0.0f);
    EXPECT_EQ(world.status(id), AgentStatus::moving);

    // Given its speed back, it sets off from where it was carried to.
    world.set_speed(id, 3.5f);
    const glm::vec3 carried_to = pose.position;
    world.update_agent(id, dt, pose);
    EXPECT_LT(glm::distance(pose.position, carried_to), 8.0f * dt * dt + 1e-4f);
    walk(id, pose, 300);
    EXPECT_LT(glm::distance(pose.position, goal), 0.02f);
}

TEST_F(NavWorldTest, ExternalNudge_AgentAddsOnlyItsOwnStep) {
    AgentPose pose{{3, 0, 10}};
    const AgentId id = world.create_agent({2.0f, 100.0f, 400.0f}, pose.position);
    world.set_destination(id, {17, 0, 10});
    for (int i = 0; i < 10; ++i)
        world.update_agent(id, dt, pose);
    ASSERT_NEAR(world.current_speed(id), 2.0f, 1e-4f);
    pose.position.z += 0.05f;  // pushed a little by someone else
    const glm::vec3 nudged = pose.position;
    world.update_agent(id, dt, pose);
    EXPECT_NEAR(glm::distance(pose.position, nudged), 2.0f * dt, 1e-4f);
}

TEST_F(NavWorldTest, Motion_AcceleratesFromRestAndTurnsAtTheAngularSpeed) {
    AgentPose pose{{3, 0, 10}};  // facing +Z
    const AgentId id = world.create_agent({3.0f, 6.0f, 90.0f}, pose.position);
    world.set_destination(id, {17, 0, 10});  // due +X: a quarter turn away
    world.update_agent(id, dt, pose);
    EXPECT_NEAR(world.current_speed(id), 6.0f * dt, 1e-5f);
    EXPECT_NEAR(yaw_degrees(pose.rotation), 90.0f * dt, 1e-3f);
    for (int i = 0; i < 30; ++i)
        world.update_agent(id, dt, pose);
    EXPECT_NEAR(world.current_speed(id), 3.0f, 1e-5f) << "capped at the speed";
    EXPECT_NEAR(yaw_degrees(pose.rotation), 90.0f, 1e-3f) << "done turning, facing the movement";
    const glm::vec3 v = world.velocity(id);
    EXPECT_NEAR(v.x, 3.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
}

TEST_F(NavWorldTest, RebuildTile_NewGroundBecomesReachable) {
    AgentPose waiting{{10, 0, 10}};
    const AgentId first = world.create_agent({}, waiting.position);
    const glm::vec3 beyond{30, 0, 10};
    world.set_destination(first, beyond);
    walk(first, waiting, 300);
    ASSERT_LT(waiting.position.x, 20.0f) << "stopped at the field's edge";

    AgentPose walking{{2, 0, 10}};
    const AgentId second = world.create_agent({}, walking.position);
    world.set_destination(second, beyond);
    for (int i = 0; i < 10; ++i)
        world.update_agent(second, dt, walking);

    world.geometry().add_walkable({{20, -1, 0}, {40, 0, 20}});  // a newly bought patch
    ASSERT_TRUE(world.rebuild_changed());

    // The moving agent re-plans on its own; the waiting one takes the same destination anew.
    walk(second, walking, 600);
    EXPECT_LT(glm::distance(walking.position, beyond), 0.06f);
    world.set_destination(first, beyond);
    walk(first, waiting, 600);
    EXPECT_LT(glm::distance(waiting.position, beyond), 0.06f);
}

TEST_F(NavWorldTest, RebuildTile_NewObstacleIsWalkedAroundAndNobodyStaysInside) {
    AgentPose walker{{2, 0, 10}};
    const AgentId a = world.create_agent({}, walker.position);
    const glm::vec3 goal{18, 0, 10};
    world.set_destination(a, goal);
    for (int i = 0; i < 10; ++i)
        world.update_agent(a, dt, walker);

    AgentPose stander{{10, 0, 6}};
    const AgentId b = world.create_agent({}, stander.position);
    world.update_agent(b, dt, stander);

    world.geometry().add_obstacle({{9, -0.5f, 4}, {11, 2, 16}});  // a shed lands on the path and on b
    ASSERT_TRUE(world.rebuild_changed());
    for (const AgentPose& p : walk(a, walker, 600))
        ASSERT_TRUE(world.mesh().is_walkable(p.position));
    EXPECT_LT(glm::distance(walker.position, goal), 0.06f);

    world.set_destination(b, {4, 0, 6});
    const auto poses = walk(b, stander, 600);
    ASSERT_FALSE(poses.empty());
    for (const AgentPose& p : poses)
        ASSERT_TRUE(world.mesh().is_walkable(p.position));
    EXPECT_LT(glm::distance(stander.position, glm::vec3(4, 0, 6)), 0.06f);
}

TEST_F(NavWorldTest, UnknownIds_AreIgnoredWithAWarning) {
    const AgentId id = world.create_agent({}, {5, 0, 5});
    ASSERT_TRUE(world.destroy_agent(id));
    const AgentId reused = world.create_agent({}, {5, 0, 5});
    EXPECT_EQ(reused.index, id.index);
    EXPECT_NE(reused, id);
    EXPECT_EQ(world.status(id), AgentStatus::invalid);
    EXPECT_EQ(world.agent_count(), 1u);

    log::Capture capture;
    AgentPose pose{{1, 2, 3}};
    world.update_agent(id, dt, pose);
    EXPECT_EQ(pose.position, glm::vec3(1, 2, 3));
    EXPECT_FALSE(world.set_destination(id, {6, 0, 6}));
    EXPECT_FALSE(world.destroy_agent(AgentId{}));
    EXPECT_EQ(capture.count(log::Level::warning), 3u);
    EXPECT_TRUE(capture.contains("does not exist", log::Level::warning));
}

TEST_F(NavWorldTest, Settings_BadValuesAreRefusedWithAnError) {
    log::Capture capture;
    const AgentId id = world.create_agent({-1.0f, 8.0f, 400.0f}, {5, 0, 5});
    EXPECT_TRUE(capture.contains("speed must be finite and not negative", log::Level::error));
    EXPECT_EQ(world.speed(id), AgentSettings{}.speed);
    world.set_speed(id, 2.0f);
    world.set_speed(id, std::nanf(""));
    world.set_acceleration(id, -3.0f);
    world.set_angular_speed(id, INFINITY);
    EXPECT_EQ(world.speed(id), 2.0f);
    EXPECT_EQ(world.acceleration(id), 8.0f);
    EXPECT_EQ(world.angular_speed(id), 400.0f);
    EXPECT_EQ(capture.count(log::Level::error), 4u);
    EXPECT_FALSE(world.set_destination(id, {NAN, 0, 0}));
}

TEST_F(NavWorldTest, Destination_FarFromAnyGroundStopsTheAgentWithAWarning) {
    AgentPose pose{{5, 0, 5}};
    const AgentId id = world.create_agent({}, pose.position);
    world.set_destination(id, {15, 0, 15});
    world.update_agent(id, dt, pose);
    log::Capture capture;
    EXPECT_FALSE(world.set_destination(id, {500, 0, 500}));
    EXPECT_TRUE(capture.contains("not near the navigation mesh", log::Level::warning));
    EXPECT_EQ(world.status(id), AgentStatus::idle);
    const glm::vec3 at = pose.position;
    world.update_agent(id, dt, pose);
    EXPECT_EQ(pose.position, at);
}

}  // namespace
}  // namespace eng::nav
