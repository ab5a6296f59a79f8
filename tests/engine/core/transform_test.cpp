/*
 * Checks poses through a parent and child, the axis convention, the inverse mapping and the
 * refusal of cycles. Expected values are worked out by hand and compared with a tolerance, because
 * rotations leave small rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/world.h"
#include "engine/testing/harness.h"

namespace {

// The tolerance applies to each axis separately, not to the distance.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST(Transform, ChildWorldPoseFollowsParent) {
    eng::testing::Harness h;
    auto& parent = h.world().create_object("P");
    auto& child = h.world().create_object("C", &parent.transform());
    // The parent's yaw turns this offset into (2, 0, 0), and its position adds (1, 0, 0), which
    // gives (3, 0, 0).
    child.transform().set_local_position({0, 0, 2});
    parent.transform().set_position({1, 0, 0});
    parent.transform().set_euler_angles({0, 90, 0});
    // Yaw +90 turns +Z into +X.
    EXPECT_TRUE(near(child.transform().position(), {3, 0, 0}));
    EXPECT_TRUE(near(child.transform().forward(), {1, 0, 0}));
    // With true the world pose is kept.
    child.transform().set_parent(nullptr, true);
    EXPECT_TRUE(near(child.transform().position(), {3, 0, 0}));
}

TEST(Transform, LookAtIsLeftHandedWithZForward) {
    eng::testing::Harness h;
    auto& o = h.world().create_object("O");
    o.transform().look_at({0, 0, -5});
    EXPECT_TRUE(near(o.transform().forward(), {0, 0, -1}));
    EXPECT_TRUE(near(o.transform().right(), {-1, 0, 0}));
    EXPECT_TRUE(near(o.transform().up(), {0, 1, 0}));
}

TEST(Transform, InverseTransformUndoesTransform) {
    eng::testing::Harness h;
    auto& o = h.world().create_object("O");
    o.transform().set_position({2, 1, -3});
    o.transform().set_euler_angles({10, 35, 5});
    o.transform().set_local_scale({2, 2, 2});
    const glm::vec3 p{0.5f, -1, 4};
    EXPECT_TRUE(near(o.transform().inverse_transform_point(o.transform().transform_point(p)), p));
    // Angles are recovered from the rotation in degrees, hence the wider tolerance.
    EXPECT_TRUE(near(o.transform().euler_angles(), {10, 35, 5}, 1e-3f));
}

TEST(Transform, SetParentRefusesCycles) {
    eng::testing::Harness h;
    auto& a = h.world().create_object("A");
    auto& b = h.world().create_object("B", &a.transform());
    // The refusal is silent: nothing is thrown, and both links stay as they were.
    a.transform().set_parent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

}  // namespace
