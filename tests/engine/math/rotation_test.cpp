#include "engine/math/rotation.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace {

using namespace eng::mathf;

void expect_near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

TEST(Rotation, LookRotationIsLeftHandedWithForwardOnPlusZ) {
    EXPECT_FLOAT_EQ(angle(look_rotation(kForward), identity_rotation()), 0.0f);

    // Facing +X with Y up, the right hand points to −Z.
    glm::quat east = look_rotation(glm::vec3(5.0f, 0.0f, 0.0f));
    expect_near(east * kForward, kRight);
    expect_near(east * kUp, kUp);
    expect_near(east * kRight, -kForward);

    // Up is kept in the plane of forward and the given up.
    glm::quat q = look_rotation(glm::vec3(0.0f, 1.0f, 1.0f), kUp);
    expect_near(q * kForward, glm::normalize(glm::vec3(0.0f, 1.0f, 1.0f)));
    expect_near(q * kUp, glm::normalize(glm::vec3(0.0f, 1.0f, -1.0f)));
    expect_near(q * kRight, kRight);
}

TEST(Rotation, LookRotationHandlesDegenerateInput) {
    EXPECT_FLOAT_EQ(angle(look_rotation(glm::vec3(0.0f)), identity_rotation()), 0.0f);
    expect_near(look_rotation(glm::vec3(0.0f, -3.0f, 0.0f), kUp) * kForward, -kUp);
    // Straight back turns about up rather than flipping over.
    glm::quat back = look_rotation(-kForward, glm::vec3(0.0f, 0.0f, -1.0f));
    expect_near(back * kForward, -kForward);
    expect_near(back * kUp, kUp);
}

TEST(Rotation, SlerpAndNlerpTakeTheShortestArc) {
    // 270° about Y is the same rotation as −90°: the midpoint is −45°, not 135°.
    glm::quat a = identity_rotation();
    glm::quat b = angle_axis(270.0f, kUp);
    glm::vec3 expected(-std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    expect_near(slerp(a, b, 0.5f) * kForward, expected);
    expect_near(slerp(a, -b, 0.5f) * kForward, expected);
    expect_near(nlerp(a, b, 0.5f) * kForward, expected);
    EXPECT_NEAR(angle(a, slerp(a, b, 0.25f)), 22.5f, 1e-3f);
    EXPECT_NEAR(angle(b, slerp(a, b, 3.0f)), 0.0f, 1e-2f);
}

TEST(Rotation, EulerAnglesApplyRollThenPitchThenYaw) {
    expect_near(from_euler(glm::vec3(0.0f, 90.0f, 0.0f)) * kForward, kRight);
    expect_near(from_euler(glm::vec3(90.0f, 0.0f, 0.0f)) * kForward, -kUp);
    expect_near(from_euler(glm::vec3(0.0f, 0.0f, 90.0f)) * kRight, kUp);
    // Roll first takes +X to +Y, which the yaw then leaves alone.
    expect_near(from_euler(glm::vec3(0.0f, 90.0f, 90.0f)) * kRight, kUp);
}

TEST(Rotation, EulerRoundTrips) {
    for (glm::vec3 e : {glm::vec3(10.0f, 20.0f, 30.0f), glm::vec3(350.0f, 181.0f, 2.0f),
                        glm::vec3(80.0f, 300.0f, 200.0f), glm::vec3(0.0f, 0.0f, 0.0f)}) {
        glm::vec3 back = to_euler(from_euler(e));
        expect_near(back, e, 2e-3f);
    }
    // Past ±90 the pitch folds back: the angles differ, the rotation does not.
    glm::quat q = from_euler(glm::vec3(120.0f, 10.0f, 0.0f));
    EXPECT_NEAR(angle(from_euler(to_euler(q)), q), 0.0f, 0.05f);
    glm::quat locked = from_euler(glm::vec3(90.0f, 30.0f, 0.0f));
    EXPECT_NEAR(angle(from_euler(to_euler(locked)), locked), 0.0f, 0.1f);
}

}  // namespace
