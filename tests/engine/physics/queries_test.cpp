// Overlap queries and ray casts: layer masks, trigger inclusion, order, nearest hit.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"

namespace {

using namespace eng::physics;

// The parameter picks the broadphase, so one set of expectations holds for both modes and a
// difference between them shows up as a failure.
class Queries : public testing::TestWithParam<Broadphase> {
protected:
    PhysicsWorld world{WorldDef{.broadphase = GetParam()}};

    ColliderId add(Shape shape, glm::vec3 at, int layer = 0, bool trigger = false) {
        ColliderDef def;
        def.shape = shape;
        def.pose.position = at;
        def.layer = layer;
        def.is_trigger = trigger;
        return world.create_collider(def);
    }
};

TEST_P(Queries, OverlapSphere_HonoursMaskAndTriggers_InCreationOrder) {
    const ColliderId far_solid = add(Sphere{}, {30, 0, 0});
    const ColliderId on_layer_five = add(Sphere{}, {1, 0, 0}, 5);
    const ColliderId trigger = add(Box{}, {0, 0, 1}, 5, true);
    const ColliderId plain = add(Sphere{}, {-1, 0, 0}, 0);
    const ColliderId disabled = add(Sphere{}, {0, 0, 0}, 5);
    world.set_enabled(disabled, false);
    (void)far_solid;

    // The old entry lies 30 units away, so it could appear in the result only if the query kept
    // what was in the vector.
    std::vector<ColliderId> out{far_solid};  // replaced, not appended to
    world.overlap_sphere({0, 0, 0}, 1.0f, all_layers, true, out);
    // The disabled sphere sits exactly at the query centre and is still left out. The rest come in
    // creation order, not sorted by distance.
    EXPECT_EQ(out, (std::vector<ColliderId>{on_layer_five, trigger, plain}));
    // Bit 5 drops the sphere on layer 0; passing false for triggers in the next query then drops
    // the box as well.
    world.overlap_sphere({0, 0, 0}, 1.0f, LayerTable::bit(5), true, out);
    EXPECT_EQ(out, (std::vector<ColliderId>{on_layer_five, trigger}));
    world.overlap_sphere({0, 0, 0}, 1.0f, LayerTable::bit(5), false, out);
    EXPECT_EQ(out, (std::vector<ColliderId>{on_layer_five}));
    // Queries see poses set since the last step.
    Pose moved;
    moved.position = {0.5f, 0, 0};
    world.set_pose(far_solid, moved);
    world.overlap_sphere({0, 0, 0}, 1.0f, LayerTable::bit(0), false, out);
    // The moved sphere comes first because it was created first. No step has run in this test, so
    // the query cannot rely on one to pick up the new pose.
    EXPECT_EQ(out, (std::vector<ColliderId>{far_solid, plain}));
}

TEST_P(Queries, OverlapBox_IsOriented) {
    // Turned by -45 degrees, the box's long axis points along (1, 0, 1). This sphere lies 2.83
    // along it, within the half extent of 3. The sphere at x = 2.5 is then about 1.77 off that
    // axis, more than 0.2 + 0.1, so each orientation finds just one of the two.
    const ColliderId on_diagonal = add(Sphere{glm::vec3(0), 0.1f}, {2, 0, 2});
    const ColliderId on_axis = add(Sphere{glm::vec3(0), 0.1f}, {2.5f, 0, 0});
    std::vector<ColliderId> out;
    // A long thin box turned 45 degrees about Y lies along the diagonal.
    const glm::quat turn = glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0));
    world.overlap_box({0, 0, 0}, {3, 0.5f, 0.2f}, turn, all_layers, true, out);
    EXPECT_EQ(out, std::vector<ColliderId>{on_diagonal});
    world.overlap_box({0, 0, 0}, {3, 0.5f, 0.2f}, glm::quat(1, 0, 0, 0), all_layers, true, out);
    EXPECT_EQ(out, std::vector<ColliderId>{on_axis});
}

TEST_P(Queries, Raycast_HitsTheNearest) {
    const ColliderId far_box = add(Box{glm::vec3(0), glm::vec3(1)}, {10, 0, 0});
    const ColliderId near_capsule = add(Capsule{glm::vec3(0), 0.5f, 4.0f, Axis::z}, {6, 0, 0});
    const ColliderId trigger = add(Sphere{}, {3, 0, 0}, 0, true);
    const ColliderId behind = add(Sphere{}, {-5, 0, 0});
    // The ray starts inside this sphere, which must not count as a hit at distance 0.
    const ColliderId around_origin = add(Sphere{glm::vec3(0), 2.0f}, {0, 0, 0});
    const ColliderId other_layer = add(Sphere{}, {4.5f, 0, 0}, 7);
    (void)behind;
    (void)around_origin;

    // The direction has length 2, yet the distance expected below is 5.5 (6 less the radius 0.5),
    // so distances are in world units and not in multiples of the direction. The nearer trigger at
    // x = 3 and the layer 7 sphere are filtered out.
    auto hit = world.raycast({0, 0, 0}, {2, 0, 0}, 100.0f, all_layers & ~LayerTable::bit(7), false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_capsule);  // the sphere around the origin is not hit
    EXPECT_NEAR(hit->distance, 5.5f, 1e-5f);
    EXPECT_NEAR(hit->point.x, 5.5f, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-5f);
    hit = world.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, all_layers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, trigger);
    // With layer 7 back in the mask, the sphere centred at 4.5 is met before the capsule's side at
    // 5.5.
    hit = world.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, all_layers, false);
    EXPECT_EQ(hit->collider, other_layer);
    // Beyond the capsule only the box is left; short rays miss.
    world.set_enabled(near_capsule, false);
    world.set_enabled(other_layer, false);
    // An infinite range is valid input, and the search must still end with the box.
    hit = world.raycast({0, 0, 0}, {1, 0, 0}, std::numeric_limits<float>::infinity(), all_layers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);
    // The box face is at 10 - 1 = 9, which is why the ray of length 8.9 below misses.
    EXPECT_NEAR(hit->distance, 9.0f, 1e-5f);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}, 8.9f, all_layers, false));
    // Straight down onto the box's top, from a camera above it.
    hit = world.raycast({10.5f, 50, 0.5f}, {0, -1, 0}, 2000.0f, all_layers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
}

TEST_P(Queries, Raycast_CrossingManyCells_FindsAHitInALaterCell) {
    // A diagonal ray through empty cells to a small sphere far away.
    const ColliderId target = add(Sphere{glm::vec3(0), 0.3f}, {-37, 2, 41});
    // These fill other cells at z = -20, while the ray runs from z = -3 up to 41 and passes none
    // of them.
    for (int i = 0; i < 50; ++i) add(Sphere{glm::vec3(0), 0.3f}, {static_cast<float>(i) * 3.0f, 0, -20});
    const glm::vec3 origin(3, 2, -3);
    // The unnormalised direction is about 59.5 long, so the target is well inside the range of
    // 500.
    const auto hit = world.raycast(origin, glm::vec3(-37, 2, 41) - origin, 500.0f, all_layers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, target);
}

TEST_P(Queries, FarAwayAndHugeColliders_AreStillFound) {
    // 3e30 is beyond even a 64-bit integer, so a cell number cannot simply be converted from such
    // a coordinate.
    const ColliderId far_away = add(Sphere{glm::vec3(0), 1.0f}, {3e30f, 0, -3e30f});
    // The box spans y from -3e38 to -1e38, close to the largest float. Being a trigger, it would
    // report a contact if its bounds were wrongly stretched up to the sphere at the origin.
    const ColliderId huge = add(Box{glm::vec3(0), glm::vec3(1e38f)}, {0, -2e38f, 0}, 0, true);
    const ColliderId near = add(Sphere{}, {0, 0, 0});
    world.step(0.02f);
    EXPECT_EQ(world.contact_count(), 0u);  // the huge box lies far below
    std::vector<ColliderId> out;
    world.overlap_sphere({3e30f, 0, -3e30f}, 2.0f, all_layers, true, out);
    EXPECT_EQ(out, std::vector<ColliderId>{far_away});
    world.overlap_sphere({0, 0, 0}, 1.0f, all_layers, true, out);
    EXPECT_EQ(out, std::vector<ColliderId>{near});
    const auto hit = world.raycast({0, 5, 0}, {0, -1, 0}, std::numeric_limits<float>::infinity(), all_layers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    (void)huge;
}

std::string mode_name(const testing::TestParamInfo<Broadphase>& mode) {
    // GoogleTest accepts only letters, digits and underscores in these names, and they must differ
    // within the suite.
    return mode.param == Broadphase::grid ? "Grid" : "AllPairs";
}

INSTANTIATE_TEST_SUITE_P(BothModes, Queries, testing::Values(Broadphase::grid, Broadphase::all_pairs), mode_name);

}  // namespace
