/*
 * Checks where a VirtualCamera puts itself and which way it looks as its target moves. The fixture
 * has a walker at the origin and a camera pitched 50 degrees with a fixed offset; a test sets the
 * follow fields, moves the walker and compares the camera's transform after a step. Expected
 * positions start from target plus offset, then account for bounds, dead zone or damping. One test
 * adds a brain, because a new target is treated differently when the camera is being shown.
 */
#include "engine/camera/virtual_camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"

namespace {

using eng::camera::VirtualCamera;

testing::AssertionResult near(glm::vec3 got, glm::vec3 want, float tolerance = 1e-3f) {
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(tolerance)))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") expected (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

class Follow : public testing::Test {
protected:
    Follow() {
        walker = &h.world().create_object("Walker");
        auto& o = h.world().create_object("Camera");
        o.transform().set_euler_angles({50, 0, 0});
        cam = &o.add_component<VirtualCamera>();
        cam->follow_offset = {0, 9, -7};
    }
    // Moves the target and runs one 0.1 s frame, so a damped camera is still on its way when this
    // returns.
    void walk_to(glm::vec3 p) {
        walker->transform().set_position(p);
        h.step();
    }
    glm::vec3 at() const { return cam->transform().position(); }
    glm::vec3 forward() const { return cam->transform().forward(); }

    eng::testing::Harness h{0.1};
    eng::SceneObject* walker = nullptr;
    VirtualCamera* cam = nullptr;
};

TEST_F(Follow, AFollowCameraKeepsItsAuthoredPitchAndYawWhileTheTargetWalks) {
    cam->follow = eng::Ref<eng::SceneObject>(walker);
    cam->damping = 0.5f;
    const glm::vec3 authored = forward();
    for (glm::vec3 p : {glm::vec3(3, 0, 1), glm::vec3(-4, 0, 6), glm::vec3(8, 0, -2), glm::vec3(0, 0, 0)}) {
        walk_to(p);
        EXPECT_TRUE(near(forward(), authored, 1e-5f)) << "the view never turns";
    }
    // 6 s are twelve time constants of 0.5 s, which leaves about 6 millionths of the distance,
    // well inside the tolerance.
    h.step(60);
    EXPECT_TRUE(near(at(), {0, 9, -7})) << "at rest: target + offset";
}

TEST_F(Follow, LookingAtTheFollowedTargetKeepsOneDirectionEvenWhileEasing) {
    cam->follow = cam->look_at = eng::Ref<eng::SceneObject>(walker);
    cam->damping = 0.4f;
    cam->look_offset = {0, 1, 0};
    h.step();
    // The target's position cancels out: (0, 1, 0) − (0, 9, -7) = (0, -8, 7). Aiming at the
    // walker's real position while the camera lags behind would turn the view.
    const glm::vec3 direction = glm::normalize(glm::vec3(0, 1, 0) - cam->follow_offset);
    EXPECT_TRUE(near(forward(), direction, 1e-5f));
    for (glm::vec3 p : {glm::vec3(5, 0, 0), glm::vec3(5, 0, 9), glm::vec3(-3, 0, 2)}) {
        walk_to(p);
        EXPECT_TRUE(near(forward(), direction, 1e-5f)) << "no turning or zooming while the camera lags";
    }
}

TEST_F(Follow, ABoundedCameraStopsAtTheEdgeOfItsBoxWhileTheTargetWalksOn) {
    cam->follow = eng::Ref<eng::SceneObject>(walker);
    cam->bound_follow = true;
    // The box limits the followed point before the offset is added, not the camera. Walker z = 40
    // is held at 10 and gives camera z = 10 − 7 = 3; z = -9 is held at -2 and gives -9.
    cam->follow_min = {-5, -100, -2};
    cam->follow_max = {5, 100, 10};
    const struct {
        glm::vec3 walker, camera;
    } cases[] = {
        {{2, 0, 3}, {2, 9, -4}},       // inside: target + offset
        {{-20, 0, 3}, {-5, 9, -4}},    // past the west edge: held there
        {{30, 0, -9}, {5, 9, -9}},     // past two edges at once
        {{0, 0, 40}, {0, 9, 3}},
    };
    for (const auto& c : cases) {
        walk_to(c.walker);
        EXPECT_TRUE(near(at(), c.camera)) << c.walker.x << ", " << c.walker.z;
    }
}

TEST_F(Follow, TheDeadZoneHoldsTheCameraUntilTheTargetLeavesItThenDampingEasesAfter) {
    cam->follow = eng::Ref<eng::SceneObject>(walker);
    cam->dead_zone = {1, 0, 1};
    h.step();
    walk_to({0.8f, 0, -0.5f});
    EXPECT_TRUE(near(at(), {0, 9, -7})) << "inside the zone: still";
    walk_to({3, 0, 0});
    // The zone reaches 1 unit to either side, so a target at x = 3 pulls the camera to 3 − 1 = 2.
    EXPECT_TRUE(near(at(), {2, 9, -7})) << "rigid: just enough to keep the target at the zone's edge";

    cam->dead_zone = {0, 0, 0};
    cam->damping = 1.0f;
    walk_to({12, 0, 0});  // 10 units ahead; one frame of 0.1 s covers 1 − e^−0.1 of it
    EXPECT_NEAR(at().x, 2 + 10 * (1 - std::exp(-0.1f)), 1e-3f);
    h.step(9);  // one time constant in all
    // Ten frames multiply e^−0.1 into e^−1, so x is about 8.32 and does not depend on how the
    // second is divided.
    EXPECT_NEAR(at().x, 2 + 10 * (1 - std::exp(-1.0f)), 1e-3f);
}

TEST_F(Follow, AStandbyCameraTracksAndANewTargetIsSnappedToUnlessTheCameraIsShown) {
    auto& shown = h.world().create_object("Shown").add_component<VirtualCamera>();
    shown.priority = 20;
    h.world().create_object("Brain").add_component<eng::camera::CameraBrain>();
    cam->priority = 1;
    cam->damping = 2.0f;
    cam->follow = eng::Ref<eng::SceneObject>(walker);
    h.step();
    auto& customer = h.world().create_object("Customer");
    customer.transform().set_position({20, 0, 20});
    cam->follow = eng::Ref<eng::SceneObject>(&customer);
    h.step();
    EXPECT_TRUE(near(at(), {20, 9, 13})) << "a camera on standby snaps to its new target";

    cam->priority = 30;  // now shown: a new target is eased to
    // The brain makes the camera live during a step, so one has to pass before the target changes.
    h.step();
    cam->follow = eng::Ref<eng::SceneObject>(walker);
    h.step();
    // Between the old target's x of 20 and the new one's 0: easing has begun but is far from done,
    // where a snap would give 0.
    EXPECT_GT(at().x, 10.0f);
    EXPECT_LT(at().x, 20.0f);
}

TEST_F(Follow, ActivationSnapsOntoTheTargetsAndAnUnfollowedCameraStaysPut) {
    cam->follow = eng::Ref<eng::SceneObject>(walker);
    cam->damping = 5.0f;
    h.step();
    cam->scene_object().set_active(false);
    walker->transform().set_position({30, 0, 0});
    h.step();
    cam->scene_object().set_active(true);
    // Checked without a step, so the snap belongs to the activation itself, despite the damping of
    // 5.
    EXPECT_TRUE(near(at(), {30, 9, -7})) << "no easing from where it was left";

    // With the target cleared, nothing overwrites a position set by hand.
    cam->follow = {};
    cam->transform().set_position({1, 2, 3});
    h.step(3);
    EXPECT_TRUE(near(at(), {1, 2, 3}));
}

}  // namespace
