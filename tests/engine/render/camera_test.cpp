/*
 * Checks how the main camera is chosen, how world points and pixels convert into each other, and
 * how a follow rig moves after its target. Each test builds its own harness and world, then steps
 * it where destruction or component updates have to take effect. The conversions depend on a
 * screen size held outside the world, so the test that uses them sets it first.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/input/devices.h"
#include "engine/render/follow_camera.h"
#include "engine/testing/harness.h"

namespace {

using eng::render::Camera;

// Compares component by component. A NaN makes its comparison false, so it is reported as a
// failure.
testing::AssertionResult near(glm::vec3 got, glm::vec3 want, float tolerance = 1e-3f) {
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(tolerance)))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") expected (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

TEST(Camera, MainCameraIsTheEnabledCameraOnTheObjectTaggedMainCamera) {
    eng::testing::Harness h;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& untagged = h.world().create_object("Side");
    untagged.add_component<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    auto& a = h.world().create_object("A");
    a.set_tag("MainCamera");
    auto& first = a.add_component<Camera>();
    auto& b = h.world().create_object("B");
    b.set_tag("MainCamera");
    auto& second = b.add_component<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    first.set_enabled(false);
    EXPECT_EQ(Camera::main(), &second);
    b.set_active(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again so that the last null can only come from the destruction, as B is still
    // inactive.
    first.set_enabled(true);
    h.world().destroy(a);
    h.step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, ScreenPointsAndRaysRoundTripThroughTheTransform) {
    eng::testing::Harness h;
    eng::input::screen().set_size(640, 480);
    auto& o = h.world().create_object("Eye");
    o.transform().set_position({0, 5, -5});
    o.transform().look_at({0, 0, 0});
    auto& cam = o.add_component<Camera>();
    // The eye is sqrt(25 + 25), about 7.07, from the origin it looks at, so the origin lands in
    // the middle of the 640 by 480 screen at that depth.
    EXPECT_TRUE(near(cam.world_to_screen_point({0, 0, 0}), {320, 240, std::sqrt(50.0f)}));
    EXPECT_TRUE(near(cam.forward(), glm::normalize(glm::vec3(0, -1, 1))));
    EXPECT_LE(cam.world_to_screen_point({0, 10, -10}).z, 0.0f) << "behind the eye";

    for (glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(100, 400), glm::vec2(639, 17)}) {
        const eng::render::Ray ray = cam.screen_point_to_ray(pixel);
        const glm::vec3 back = cam.world_to_screen_point(ray.origin + ray.direction * 12.0f);
        // Only x and y are compared, since off the view axis the depth differs from the distance
        // along the ray.
        EXPECT_TRUE(near({back.x, back.y, 0}, {pixel, 0}, 0.01f));
    }
    cam.field_of_view = 0;  // unusable lenses are made safe
    cam.near_clip = -1;
    cam.far_clip = -5;
    // The lens fields are written directly, so the corrected values are looked for in the result
    // of view().
    const auto v = cam.view();
    EXPECT_GE(v.vertical_fov_degrees, 1.0f);
    EXPECT_GT(v.near_plane, 0.0f);
    EXPECT_GT(v.far_plane, v.near_plane);
}

TEST(FollowCamera, SnapsOnItsFirstFrameThenEasesAfterTheTargetAndLooksAtIt) {
    eng::testing::Harness h;
    auto& player = h.world().create_object("Player");
    auto& rig = h.world().create_object("Rig").add_component<eng::render::FollowCamera>();
    rig.target = &player;
    rig.offset = {0, 10, -8};
    rig.smooth_time = 0.5f;
    h.step();
    EXPECT_TRUE(near(rig.transform().position(), {0, 10, -8}));
    const glm::vec3 look = glm::normalize(rig.look_offset - glm::vec3(0, 10, -8));
    EXPECT_TRUE(near(rig.transform().forward(), look));

    player.transform().set_position({4, 0, 0});
    h.step();
    // 1 - exp(-1/15) is about 0.0645, which puts x near 0.258 after this frame.
    const float x = rig.transform().position().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 4.0f * 0.1f) << "one frame of 1/30 s covers 1 - exp(-1/15) of the gap";
    EXPECT_NEAR(x, 4.0f * (1.0f - std::exp(-1.0f / 15.0f)), 1e-4f);
    // Five seconds are ten smoothing times; the gap left is about 4 * exp(-10), or 0.0002, within
    // the tolerance.
    h.run_seconds(5);
    EXPECT_TRUE(near(rig.transform().position(), {4, 10, -8}));

    h.world().clock().set_time_scale(0);  // a paused game holds the camera
    player.transform().set_position({0, 0, 0});
    h.step(10);
    EXPECT_TRUE(near(rig.transform().position(), {4, 10, -8}));
    h.world().destroy(player);  // at the end of the next frame
    h.world().clock().set_time_scale(1);
    h.step();
    // Read after the frame that removes the player, because the rig may still ease towards it
    // during that frame.
    const glm::vec3 left_at = rig.transform().position();
    h.step(3);
    EXPECT_TRUE(near(rig.transform().position(), left_at)) << "without a target it stays put";
}

}  // namespace
