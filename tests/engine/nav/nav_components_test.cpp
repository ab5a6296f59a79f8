#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/path_agent.h"
#include "engine/testing/harness.h"

namespace eng::nav {
namespace {

float flat_distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Moves its object by `step` every frame, before the library update (as a script or tween would).
class Carrier : public Component {
  public:
    glm::vec3 step{0.0f};
    void on_frame() override { transform().set_position(transform().position() + step); }
};

// Gives its agent the same destination every physics step.
class Chaser : public Component {
  public:
    glm::vec3 target{0.0f};
    void on_physics_step() override { get_component<PathAgent>()->set_destination(target); }
};

class NavComponents : public ::testing::Test {
  protected:
    NavigationSystem& nav() { return h.world().system<NavigationSystem>(); }

    // Ground from (x0, z0) to (x1, z1), top at y = 0, carried by an object at its middle.
    SceneObject& ground(const char* name, float x0, float z0, float x1, float z1) {
        SceneObject& o = h.world().create_object(name);
        o.transform().set_position({(x0 + x1) / 2, 0, (z0 + z1) / 2});
        auto& s = o.add_component<NavSurface>();
        s.set_center({0, -0.5f, 0});
        s.set_size({x1 - x0, 1, z1 - z0});
        return o;
    }

    PathAgent& agent(const char* name, const glm::vec3& at) {
        SceneObject& o = h.world().create_object(name);
        o.transform().set_position(at);
        return o.add_component<PathAgent>();
    }

    // Steps frames until the agent has no path left (or `max_frames` passed).
    void walk(PathAgent& a, int max_frames = 600) {
        for (int f = 0; f < max_frames && a.has_path(); ++f)
            h.step();
    }

    testing::Harness h;
};

TEST_F(NavComponents, SceneFile_ReadsAuthoredFieldsAndBuildsGroundObstaclesAndRotatedBoxes) {
    AssetDatabase db{h.world()};
    db.load_texts({{"farm.json", R"({"scene": "Farm", "objects": [
      {"name": "Field", "position": [10, 0, 10], "components": [{"type": "Engine.Nav.NavSurface",
        "fields": {"center": [0, -0.5, 0], "size": [20, 1, 20], "agentRadius": 0.5}}]},
      {"name": "Path", "position": [30, 0, 10], "rotation": [0, 90, 0], "components": [
        {"type": "Engine.Nav.NavSurface", "fields": {"center": [0, -0.5, 0], "size": [4, 1, 24]}}]},
      {"name": "Shed", "position": [15, 0, 15], "components": [{"type": "Engine.Nav.NavObstacle",
        "fields": {"size": [4, 3, 4]}}]},
      {"name": "Walker", "position": [3, 0, 3], "components": [{"type": "Engine.Nav.PathAgent",
        "fields": {"speed": 2, "acceleration": 5, "angularSpeed": 120}}]}]})"}});
    db.build_scene("Farm");
    auto* walker = h.world().find_by_name("Walker")->get_component<PathAgent>();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->speed(), 2.0f);
    EXPECT_EQ(walker->acceleration(), 5.0f);
    EXPECT_EQ(walker->angular_speed(), 120.0f);

    h.step();
    ASSERT_TRUE(nav().built());
    const NavMesh& mesh = *nav().mesh();
    EXPECT_EQ(mesh.settings().agent_radius, 0.5f);
    EXPECT_TRUE(mesh.is_walkable({5, 0, 5}));
    EXPECT_FALSE(mesh.is_walkable({15, 0, 15})) << "the shed cuts a hole";
    // The path is 4 × 24 turned a quarter: it runs along X, from x = 18 to 42.
    EXPECT_TRUE(mesh.is_walkable({38, 0, 10}));
    EXPECT_FALSE(mesh.is_walkable({30, 0, 20}));
    EXPECT_EQ(nav().agent_count(), 1u);
}

TEST_F(NavComponents, BadAuthoredValues_AreReportedWithTheObjectAndReplaced) {
    AssetDatabase db{h.world()};
    db.load_texts({{"bad.json", R"({"scene": "Bad", "objects": [
      {"name": "Flat", "components": [{"type": "Engine.Nav.NavSurface", "fields": {"size": [10, 1, 0]}}]},
      {"name": "Odd", "components": [{"type": "Engine.Nav.NavSurface", "fields": {"agentRadius": -1}}]},
      {"name": "Slug", "components": [{"type": "Engine.Nav.PathAgent", "fields": {"speed": -2}}]}]})"}});
    db.build_scene("Bad");
    EXPECT_TRUE(h.log().contains("[NavSurface] 'Flat': size (10, 1, 0) must be positive", log::Level::error));
    EXPECT_TRUE(h.log().contains("[NavSurface] 'Odd': agentRadius must be", log::Level::error));
    EXPECT_TRUE(h.log().contains(
        "[PathAgent] 'Slug': speed must be finite and not negative (got -2); using 3.5", log::Level::error));
    EXPECT_EQ(h.world().find_by_name("Slug")->get_component<PathAgent>()->speed(), 3.5f);
    EXPECT_EQ(nav().geometry().boxes().size(), 1u) << "only the valid surface adds a box";
    h.step();
    EXPECT_EQ(nav().mesh_settings().agent_radius, NavMeshSettings{}.agent_radius);
}

TEST_F(NavComponents, OffMeshDestination_WalksToTheNearestWalkablePointAndStopsAtTheEdge) {
    ground("Field", 0, 0, 20, 20);
    PathAgent& a = agent("Walker", {10, 0, 10});
    const glm::vec3 off{30, 0, 12};
    a.set_destination(off);  // before the first build: kept until the mesh exists
    EXPECT_TRUE(a.has_path());
    h.step();
    ASSERT_TRUE(nav().built());
    const glm::vec3 edge = *nav().mesh()->nearest_point(off);
    EXPECT_LT(glm::distance(a.destination(), edge), 1e-4f);

    for (int f = 0; f < 300 && a.has_path(); ++f) {
        h.step();
        ASSERT_TRUE(nav().mesh()->is_walkable(a.transform().position())) << "frame " << f;
    }
    EXPECT_FALSE(a.has_path());
    EXPECT_LT(glm::distance(a.transform().position(), edge), 0.01f);
    EXPECT_GT(a.transform().position().x, 18.8f);
    EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
}

TEST_F(NavComponents, DisabledAgent_LeavesItsTransformAloneAndIgnoresDestinations) {
    struct Case {
        const char* name;
        bool deactivate_object;  // else the component itself is disabled
        float z;
    };
    const Case cases[] = {{"Disabled", false, 4}, {"Inactive", true, 12}};
    ground("Field", 0, 0, 20, 20);
    std::vector<PathAgent*> agents;
    for (const Case& c : cases) {
        agents.push_back(&agent(c.name, {2, 0, c.z}));
        agents.back()->set_destination({18, 0, c.z});
    }
    h.step(10);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        PathAgent& a = *agents[i];
        ASSERT_GT(glm::length(a.velocity()), 0.0f);
        if (cases[i].deactivate_object)
            a.scene_object().set_active(false);
        else
            a.set_enabled(false);
        a.transform().set_position({40, 6, -3});  // off the mesh, in the air: still left alone
        a.transform().set_rotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
        a.set_destination({5, 0, 5});
        EXPECT_TRUE(h.log().contains("[PathAgent] '" + std::string(cases[i].name) +
                                         "': set_destination (5.00, 0.00, 5.00) on a disabled agent; ignored",
                                     log::Level::warning));
        EXPECT_FALSE(a.has_path());
    }
    const glm::vec3 pos = agents[0]->transform().position();
    const glm::quat rot = agents[0]->transform().rotation();
    h.step(20);
    for (PathAgent* a : agents) {
        EXPECT_EQ(a->transform().position(), pos);
        EXPECT_EQ(a->transform().rotation(), rot);
    }
}

TEST_F(NavComponents, ReEnabledAgent_StartsFromWhereItsObjectWasPlaced) {
    struct Case {
        const char* how;
        glm::vec3 placed;
        glm::vec3 expected;  // where the first update puts it
    };
    const Case cases[] = {
        {"thrown onto the field from above", {6, 1.5f, 15}, {6, 0, 15}},
        {"placed beside the field", {24, 0, 15}, {19.4f, 0, 15}},
    };
    ground("Field", 0, 0, 20, 20);
    PathAgent& a = agent("Walker", {2, 0, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        a.set_destination({18, 0, 5});
        h.step(10);
        a.set_enabled(false);
        a.transform().set_position(c.placed);
        h.step(3);
        a.set_enabled(true);
        EXPECT_FALSE(a.has_path()) << "the old trip is forgotten";
        h.step();
        const glm::vec3 start = a.transform().position();
        EXPECT_LT(flat_distance(start, c.expected), 0.45f);
        EXPECT_NEAR(start.y, 0.0f, 0.05f);

        const glm::vec3 goal{start.x - 4, 0, start.z};  // straight along X from where it was placed
        a.set_destination(goal);
        for (int f = 0; f < 300 && a.has_path(); ++f) {
            h.step();
            ASSERT_NEAR(a.transform().position().z, start.z, 0.01f) << "frame " << f;
        }
        EXPECT_LT(flat_distance(a.transform().position(), goal), 0.02f);
    }
}

TEST_F(NavComponents, SpeedZero_AddsNoDisplacementWhileSomethingElseMovesTheObject) {
    ground("Field", 0, 0, 20, 20);
    PathAgent& a = agent("Queued", {3, 0, 3});
    auto& carrier = a.scene_object().add_component<Carrier>();
    const glm::vec3 goal{17, 0, 17};
    a.set_destination(goal);
    h.step(15);
    a.set_speed(0.0f);

    carrier.step = {0.15f, 0, 0};
    for (int f = 0; f < 30; ++f) {
        const glm::vec3 before = a.transform().position();
        const glm::quat turned = a.transform().rotation();
        h.step();
        ASSERT_EQ(a.transform().position(), before + carrier.step) << "frame " << f;
        ASSERT_EQ(a.transform().rotation(), turned) << "frame " << f;
    }
    EXPECT_TRUE(a.has_path()) << "it keeps its destination while held";

    carrier.step = glm::vec3(0.0f);
    a.set_speed(3.5f);
    const glm::vec3 carried_to = a.transform().position();
    h.step();
    EXPECT_LT(glm::distance(a.transform().position(), carried_to), 0.05f)
        << "sets off from where it was carried";
    walk(a);
    EXPECT_LT(flat_distance(a.transform().position(), goal), 0.02f);
}

TEST_F(NavComponents, SameDestinationEveryPhysicsStep_ApproachesMonotonically) {
    ground("Field", 0, 0, 20, 20);
    PathAgent& a = agent("Customer", {3, 0, 3});
    auto& chaser = a.scene_object().add_component<Chaser>();
    chaser.target = {16, 0, 12};
    h.step();  // the first step sets the destination before the mesh exists; the build takes it up
    float last = flat_distance(a.transform().position(), chaser.target);
    float last_step = 0.0f;
    int frames = 0;
    for (; frames < 300 && a.has_path(); ++frames) {
        const glm::vec3 before = a.transform().position();
        h.step();
        const float d = flat_distance(a.transform().position(), chaser.target);
        const float step = glm::distance(before, a.transform().position());
        ASSERT_LT(d, last) << "frame " << frames;
        if (d > 1.0f) {
            ASSERT_GE(step, last_step - 1e-4f) << "no stutter before braking, frame " << frames;
        }
        last = d;
        last_step = step;
    }
    EXPECT_GT(frames, 100);
    EXPECT_LT(flat_distance(a.transform().position(), chaser.target), 0.01f);
    EXPECT_FALSE(a.has_path());
}

TEST_F(NavComponents, NewSurfaceBesideTheField_IsReachableAfterTheNextFrameWithOnlyItsTilesRebuilt) {
    ground("Field", 0, 0, 60, 60);
    SceneObject& tile = ground("Tile", 60, 0, 70, 10);
    tile.set_active(false);
    ASSERT_TRUE(nav().build_now());
    const int tiles_before = nav().mesh()->tile_count();
    ASSERT_GE(tiles_before, 16);

    PathAgent& a = agent("Walker", {30, 0, 5});
    const glm::vec3 goal{66, 0, 5};
    a.set_destination(goal);
    EXPECT_LT(a.destination().x, 60.0f) << "beyond the field: the nearest walkable point";
    h.step(5);

    tile.set_active(true);  // the tile is bought
    EXPECT_FALSE(nav().mesh()->is_walkable(goal)) << "not before the next frame";
    h.step();
    EXPECT_TRUE(nav().mesh()->is_walkable(goal));
    ASSERT_TRUE(nav().last_rebuild());
    const TileChange& change = *nav().last_rebuild();
    EXPECT_LE(change.tiles_built, 4);
    EXPECT_FALSE(change.area.contains_xz({5, 0, 55})) << "far tiles are not rebuilt";
    walk(a);
    EXPECT_LT(flat_distance(a.transform().position(), goal), 0.02f)
        << "the walking agent re-aims at the new ground";

    // Moving and removing the tile's object follows at the next frame too.
    tile.transform().set_position({65, 0, 25});
    h.step();
    EXPECT_FALSE(nav().mesh()->is_walkable({66, 0, 5}));
    EXPECT_TRUE(nav().mesh()->is_walkable({66, 0, 25}));
    tile.set_active(false);
    h.step();
    EXPECT_FALSE(nav().mesh()->is_walkable({66, 0, 25}));
}

TEST_F(NavComponents, MeshSettings_ComeFromTheFirstSurfaceThatGivesThem) {
    SceneObject& a = ground("Field", 0, 0, 20, 20);
    a.get_component<NavSurface>()->set_mesh_hints({.agent_radius = 0.8f});
    SceneObject& b = ground("Yard", 20, 0, 30, 10);
    b.get_component<NavSurface>()->set_mesh_hints({.agent_radius = 0.3f, .agent_max_climb = 0.6f});
    h.step();
    EXPECT_EQ(nav().mesh_settings().agent_radius, 0.8f);
    EXPECT_EQ(nav().mesh_settings().agent_max_climb, 0.6f);
    EXPECT_TRUE(h.log().contains("[NavSurface] 'Yard': agentRadius 0.3 ignored", log::Level::warning));

    SceneObject& c = ground("Late", 0, 20, 10, 30);
    c.set_active(false);
    c.get_component<NavSurface>()->set_mesh_hints({.agent_height = 3.0f});
    c.set_active(true);
    EXPECT_TRUE(
        h.log().contains("[NavSurface] 'Late': agentHeight 3 ignored: the navigation mesh was built with 2",
                         log::Level::warning));
}

}  // namespace
}  // namespace eng::nav
