#include "engine/nav/nav_mesh.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/platform/log.h"

namespace eng::nav {
namespace {

// A 20 × 20 field (top at y = 0) with a 4 × 4 building in its middle.
NavGeometry field_with_building() {
    NavGeometry g;
    g.add_walkable({{0, -1, 0}, {20, 0, 20}});
    g.add_obstacle({{8, -0.5f, 8}, {12, 3, 12}});
    return g;
}

// True when the straight segments of `path` stay on the mesh, sampled every 10 cm.
bool stays_on_mesh(const NavMesh& mesh, const std::vector<glm::vec3>& path) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float len = glm::distance(path[i - 1], path[i]);
        const int steps = std::max(1, static_cast<int>(len / 0.1f));
        for (int k = 0; k <= steps; ++k)
            if (!mesh.is_walkable(glm::mix(path[i - 1], path[i], static_cast<float>(k) / steps)))
                return false;
    }
    return true;
}

TEST(NavMesh, Build_GroundIsWalkableAwayFromEdgesAndObstacles) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(field_with_building()));
    EXPECT_GT(mesh.tile_count(), 0);
    struct Case {
        glm::vec3 p;
        bool walkable;
        const char* what;
    };
    const Case cases[] = {
        {{4, 0, 4}, true, "open ground"},
        {{18.5f, 0, 10}, true, "1.5 m from the field edge"},
        {{19.9f, 0, 10}, false, "closer to the edge than the agent radius"},
        {{-3, 0, 10}, false, "outside the field"},
        {{10, 0, 10}, false, "inside the building"},
        {{10, 3, 10}, false, "on the building's roof"},
        {{7.7f, 0, 10}, false, "closer to the building than the agent radius"},
        {{4, 1.5f, 4}, false, "high above the ground"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mesh.is_walkable(c.p), c.walkable) << c.what;
}

TEST(NavMesh, Build_RotatedBoxesCoverTheirTurnedFootprint) {
    NavGeometry g;
    // A 2 × 30 strip turned 45° about Y: its long axis runs along the diagonal x = z.
    g.add({{10, -0.5f, 10},
           {1, 0.5f, 15},
           glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)),
           NavBoxKind::walkable});
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(std::move(g)));
    EXPECT_TRUE(mesh.is_walkable({15, 0, 15}));
    EXPECT_TRUE(mesh.is_walkable({5, 0, 5}));
    EXPECT_FALSE(mesh.is_walkable({15, 0, 5}));
}

TEST(NavMesh, Build_OnlyARampConnectsGroundToARaisedPlatform) {
    NavGeometry g;
    g.add_walkable({{0, -1, 0}, {20, 0, 20}});
    g.add_walkable({{12, -1, 5}, {18, 1.5f, 15}});  // 1.5 m up: too high a step to climb
    const glm::vec3 on_top{15, 1.5f, 10};
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(g));
    ASSERT_TRUE(mesh.is_walkable(on_top));
    std::array<glm::vec3, 16> corners;
    EXPECT_TRUE(mesh.find_path({3, 0, 10}, on_top, corners).partial);

    // A 14° ramp from x = 6 on the ground up to the platform's edge at x = 12.
    const float angle = std::atan2(1.5f, 6.0f);
    const glm::vec3 normal{-std::sin(angle), std::cos(angle), 0};
    const float half_length = 0.5f * std::hypot(6.0f, 1.5f) + 0.3f;
    g.add({glm::vec3(9, 0.75f, 10) - normal * 0.1f,
           {half_length, 0.1f, 2.5f},
           glm::angleAxis(angle, glm::vec3(0, 0, 1)),
           NavBoxKind::walkable});
    ASSERT_TRUE(mesh.build(std::move(g)));
    EXPECT_TRUE(mesh.is_walkable({9, 0.75f, 10}));
    const PathResult r = mesh.find_path({3, 0, 10}, on_top, corners);
    ASSERT_TRUE(r.found);
    EXPECT_FALSE(r.partial);
    EXPECT_LT(glm::distance(corners[r.count - 1], on_top), 0.06f);
}

TEST(NavMesh, NearestPoint_FromOffTheMeshLandsOnTheNearestEdge) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(field_with_building()));
    const glm::vec3 off{30, 0, 10};
    const auto p = mesh.nearest_point(off, {15, 4, 15});
    ASSERT_TRUE(p);
    EXPECT_GT(p->x, 18.8f);
    EXPECT_LT(p->x, 19.7f);
    EXPECT_NEAR(p->z, 10.0f, 0.3f);
    EXPECT_NEAR(p->y, 0.0f, 0.06f);
    EXPECT_TRUE(mesh.is_walkable(*p));

    const auto widened = mesh.nearest_point(off);  // 10 m away: found by the widened search
    ASSERT_TRUE(widened);
    EXPECT_LT(glm::distance(*widened, *p), 0.01f);
    EXPECT_FALSE(mesh.nearest_point(off, {2, 2, 2}));
    EXPECT_FALSE(mesh.nearest_point({500, 0, 500}));
}

// Upright boxes are filled by a shorter path than turned ones. A box turned by the quaternion
// (-1, 0, 0, 0) is upright too but takes the general path, whose turns then change no bits: both
// meshes must give exactly the same paths.
TEST(NavMesh, Build_UprightBoxesGiveTheSameMeshAsTheGeneralFill) {
    auto geometry = [](glm::quat rotation) {
        NavGeometry g;
        g.add({{10.05f, -0.5f, 9.93f}, {10.4f, 0.5f, 10.2f}, rotation, NavBoxKind::walkable});
        g.add({{12.1f, 0.6f, 4.0f}, {2.05f, 0.6f, 3.1f}, rotation, NavBoxKind::walkable});
        g.add({{6.2f, 1.0f, 12.7f}, {1.5f, 1.0f, 2.35f}, rotation, NavBoxKind::obstacle});
        g.add({{15.0f, 0.9f, 15.0f}, {0.8f, 0.9f, 0.8f}, rotation, NavBoxKind::obstacle});
        return g;
    };
    NavMesh upright;
    NavMesh general;
    ASSERT_TRUE(upright.build(geometry(glm::quat(1, 0, 0, 0))));
    ASSERT_TRUE(general.build(geometry(glm::quat(-1, 0, 0, 0))));
    int paths = 0;
    for (float ax = 1.0f; ax < 20.0f; ax += 3.7f)
        for (float az = 1.0f; az < 20.0f; az += 4.1f)
            for (float bx = 2.0f; bx < 20.0f; bx += 5.3f)
                for (float bz = 2.5f; bz < 20.0f; bz += 5.9f) {
                    const auto a = upright.find_path({ax, 0, az}, {bx, 1.2f, bz});
                    const auto b = general.find_path({ax, 0, az}, {bx, 1.2f, bz});
                    ASSERT_EQ(a, b) << ax << " " << az << " -> " << bx << " " << bz;
                    paths += a.size() > 2 ? 1 : 0;
                }
    EXPECT_GT(paths, 20);  // many of them turn round something
    for (float x = 0.25f; x < 20.0f; x += 0.7f)
        for (float z = 0.15f; z < 20.0f; z += 0.7f) {
            const auto a = upright.nearest_point({x, 1.0f, z});
            const auto b = general.nearest_point({x, 1.0f, z});
            ASSERT_EQ(a.has_value(), b.has_value()) << x << " " << z;
            if (a) {
                ASSERT_EQ(*a, *b) << x << " " << z;
            }
        }
}

TEST(NavMesh, FindPath_GoesAroundAnObstacleOnTheMeshWithEveryPartition) {
    for (Partition partition : {Partition::watershed, Partition::monotone, Partition::layers}) {
        NavMeshSettings settings;
        settings.partition = partition;
        NavMesh mesh(settings);
        ASSERT_TRUE(mesh.build(field_with_building()));
        const auto path = mesh.find_path({4, 0, 10}, {16, 0, 10});
        ASSERT_GE(path.size(), 3u) << int(partition);
        EXPECT_LT(glm::distance(path.front(), glm::vec3(4, 0, 10)), 0.06f) << int(partition);
        EXPECT_LT(glm::distance(path.back(), glm::vec3(16, 0, 10)), 0.06f) << int(partition);
        EXPECT_TRUE(stays_on_mesh(mesh, path)) << int(partition);
        EXPECT_FALSE(mesh.is_walkable({10, 0, 10})) << int(partition);
    }
}

TEST(NavMesh, FindPath_EndOffTheMeshStopsAtTheNearestWalkablePoint) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(field_with_building()));
    std::array<glm::vec3, 8> corners;
    const PathResult r = mesh.find_path({4, 0, 4}, {4, 0, 26}, corners);
    ASSERT_TRUE(r.found);
    EXPECT_FALSE(r.partial);
    EXPECT_FALSE(r.truncated);
    EXPECT_LT(glm::distance(corners[r.count - 1], *mesh.nearest_point({4, 0, 26})), 0.01f);

    // An island the field does not connect to: the path ends at the closest reachable point.
    NavGeometry g = field_with_building();
    g.add_walkable({{30, -1, 0}, {40, 0, 10}});
    ASSERT_TRUE(mesh.build(std::move(g)));
    const PathResult island = mesh.find_path({4, 0, 4}, {35, 0, 5}, corners);
    ASSERT_TRUE(island.found);
    EXPECT_TRUE(island.partial);
    EXPECT_LT(corners[island.count - 1].x, 20.0f);
}

TEST(NavMesh, FindPath_TooSmallBufferReportsTruncation) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(field_with_building()));
    std::array<glm::vec3, 2> corners;
    const PathResult r = mesh.find_path({4, 0, 10}, {16, 0, 10}, corners);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.count, 2u);
    EXPECT_TRUE(r.truncated);
}

TEST(NavMesh, RebuildTiles_AddedGroundBecomesWalkableAndReachable) {
    NavMesh mesh;
    NavGeometry g;
    g.add_walkable({{0, -1, 0}, {60, 0, 60}});
    ASSERT_TRUE(mesh.build(std::move(g)));
    const glm::vec3 beyond{70, 0, 30};
    EXPECT_FALSE(mesh.is_walkable(beyond));

    mesh.geometry().add_walkable({{60, -1, 20}, {80, 0, 40}});
    const auto change = mesh.rebuild_changed();
    ASSERT_TRUE(change);
    EXPECT_TRUE(mesh.is_walkable(beyond));
    const auto path = mesh.find_path({10, 0, 30}, beyond);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(glm::distance(path.back(), beyond), 0.06f);
    // Only the tiles around the new patch were rebuilt, not the 4 × 4 of the whole.
    EXPECT_LE(change->tiles_built, 9);
    EXPECT_GE(change->area.min.x, 19.0f);
    EXPECT_FALSE(mesh.rebuild_changed()) << "nothing is dirty any more";
}

TEST(NavMesh, RebuildTiles_ObstacleCarvesAndItsRemovalReopens) {
    NavMesh mesh;
    NavGeometry g;
    g.add_walkable({{0, -1, 0}, {60, 0, 60}});
    ASSERT_TRUE(mesh.build(std::move(g)));
    const int tiles = mesh.tile_count();
    const glm::vec3 spot{28.8f, 0, 28.8f};  // middle of tile (1, 1)

    const BoxId shed = mesh.geometry().add_obstacle({{27, -0.5f, 27}, {30.5f, 2, 30.5f}});
    const auto carved = mesh.rebuild_changed();
    ASSERT_TRUE(carved);
    EXPECT_EQ(carved->tiles_built, 1) << "an obstacle inside one tile rebuilds that tile alone";
    EXPECT_FALSE(mesh.is_walkable(spot));
    EXPECT_EQ(mesh.tile_count(), tiles);

    ASSERT_TRUE(mesh.geometry().remove(shed));
    ASSERT_TRUE(mesh.rebuild_changed());
    EXPECT_TRUE(mesh.is_walkable(spot));
}

TEST(NavMesh, RebuildTiles_RemovedGroundDropsItsTiles) {
    NavMesh mesh;
    NavGeometry g;
    g.add_walkable({{0, -1, 0}, {10, 0, 10}});
    const BoxId far = g.add_walkable({{50, -1, 50}, {60, 0, 60}});
    ASSERT_TRUE(mesh.build(std::move(g)));
    const int tiles = mesh.tile_count();
    ASSERT_TRUE(mesh.geometry().remove(far));
    const auto change = mesh.rebuild_changed();
    ASSERT_TRUE(change);
    EXPECT_GE(change->tiles_removed, 1);
    EXPECT_LT(mesh.tile_count(), tiles);
    EXPECT_FALSE(mesh.is_walkable({55, 0, 55}));
    EXPECT_TRUE(mesh.is_walkable({5, 0, 5}));
}

TEST(NavMesh, Queries_OnAnUnbuiltOrEmptyMeshFindNothing) {
    NavMesh mesh;
    EXPECT_FALSE(mesh.nearest_point({0, 0, 0}));
    EXPECT_TRUE(mesh.find_path({0, 0, 0}, {1, 0, 1}).empty());
    EXPECT_FALSE(mesh.is_walkable({0, 0, 0}));
    {
        log::Capture capture;
        EXPECT_FALSE(mesh.rebuild_tiles({{0, 0, 0}, {1, 1, 1}}));
        EXPECT_TRUE(capture.contains("before a successful build", log::Level::warning));
    }
    EXPECT_TRUE(mesh.build(NavGeometry{}));
    EXPECT_EQ(mesh.tile_count(), 0);
    EXPECT_FALSE(mesh.nearest_point({0, 0, 0}));
}

TEST(NavMesh, Build_InvalidSettingsFailWithAnErrorNamingTheField) {
    struct Case {
        NavMeshSettings settings;
        const char* field;
    };
    NavMeshSettings zero_cell, steep, tiny_tiles, huge_ids;
    zero_cell.cell_size = 0.0f;
    steep.agent_max_slope = 90.0f;
    tiny_tiles.tile_size = 2;
    huge_ids.max_tiles = 1 << 16;
    huge_ids.max_polygons_per_tile = 1 << 14;
    const Case cases[] = {{zero_cell, "cell_size"},
                          {steep, "agent_max_slope"},
                          {tiny_tiles, "tile_size"},
                          {huge_ids, "max_tiles"}};
    for (const Case& c : cases) {
        log::Capture capture;
        NavMesh mesh(c.settings);
        EXPECT_FALSE(mesh.build(field_with_building())) << c.field;
        EXPECT_TRUE(capture.contains(c.field, log::Level::error)) << c.field;
        EXPECT_FALSE(mesh.built());
        EXPECT_FALSE(mesh.nearest_point({4, 0, 4}));
    }
}

TEST(NavGeometry, InvalidBoxesAreRefusedWithAnError) {
    struct Case {
        NavBox box;
        const char* fault;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {{{0, 0, 0}, {-1, 1, 1}}, "negative"},
        {{{nan, 0, 0}, {1, 1, 1}}, "center"},
        {{{0, 0, 0}, {0, 1, 1}}, "no extent"},
        {{{0, 0, 0}, {1, 1, 1}, {0, 0, 0, 0}}, "rotation"},
    };
    for (const Case& c : cases) {
        NavGeometry g;
        log::Capture capture;
        EXPECT_FALSE(g.add(c.box)) << c.fault;
        EXPECT_TRUE(capture.contains(c.fault, log::Level::error)) << c.fault;
        EXPECT_TRUE(g.empty());
        EXPECT_FALSE(g.dirty());
    }
}

TEST(NavGeometry, EditsGrowTheDirtyAreaUntilTaken) {
    NavGeometry g;
    const BoxId a = g.add_walkable({{0, 0, 0}, {1, 1, 1}});
    NavBox moved = *g.find(a);
    moved.center = {10, 0.5f, 10};
    ASSERT_TRUE(g.set(a, moved));
    const auto dirty = g.take_dirty();
    ASSERT_TRUE(dirty);
    EXPECT_EQ(dirty->min, glm::vec3(0, 0, 0));
    EXPECT_EQ(dirty->max, glm::vec3(10.5f, 1, 10.5f));
    EXPECT_FALSE(g.dirty());

    log::Capture capture;
    EXPECT_FALSE(g.remove(BoxId{999}));
    EXPECT_TRUE(capture.contains("999", log::Level::warning));
    EXPECT_TRUE(g.remove(a));
    EXPECT_FALSE(g.find(a));
}

}  // namespace
}  // namespace eng::nav
