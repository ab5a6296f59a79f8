/*
 * Checks the conversion between world points and screen pixels in both directions. world_to_screen
 * returns the pixel in x and y and the depth along the camera's forward axis in z; screen_to_ray
 * turns a pixel back into a ray. The first tests fix the axes and the field of view with points
 * whose pixels are easy to work out, and the last one runs pixels through both functions.
 */
#include "engine/render/camera_math.h"

#include <numbers>

#include <gtest/gtest.h>

namespace {

using Camera = eng::render::CameraView;
using eng::render::Viewport;

// The centre is at (320, 180), the pixel expected for points straight ahead.
constexpr Viewport viewport{640.0f, 360.0f};

// Fields not set here, such as the near plane, keep the defaults of CameraView.
Camera looking_from(glm::vec3 position, glm::quat rotation, float fov = 60.0f) {
    Camera camera;
    camera.position = position;
    camera.rotation = rotation;
    camera.vertical_fov_degrees = fov;
    return camera;
}

TEST(CameraMath, AxesAreLeftHandedYUpZForward) {
    const Camera camera;
    // The unqualified call is found through its argument, since the camera type belongs to
    // eng::render.
    const glm::vec3 ahead = world_to_screen(camera, viewport, {0.0f, 0.0f, 5.0f});
    EXPECT_NEAR(ahead.x, 320.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 180.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
    EXPECT_GT(world_to_screen(camera, viewport, {1.0f, 0.0f, 5.0f}).x, 320.0f);
    // Screen y grows upwards, from 0 at the bottom row to the viewport height at the top.
    EXPECT_GT(world_to_screen(camera, viewport, {0.0f, 1.0f, 5.0f}).y, 180.0f);
    // A negative depth marks a point behind the camera.
    EXPECT_LT(world_to_screen(camera, viewport, {0.0f, 0.0f, -5.0f}).z, 0.0f);

    // A positive turn about Y looks right (towards +X).
    const Camera turned =
        looking_from({}, glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3(0, 1, 0)));
    const glm::vec3 forward = eng::render::camera_forward(turned);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    EXPECT_NEAR(world_to_screen(turned, viewport, {5.0f, 0.0f, 0.0f}).x, 320.0f, 1e-3f);
}

TEST(CameraMath, PointOnTheEdgeOfTheFieldOfViewMapsToTheTopRow) {
    const Camera camera;  // 60° vertical: the top edge is at 30° above the axis
    // At depth 10 the edge is tan(30°) * 10, about 5.77 units above the axis, and must land on y =
    // 360.
    const float up = std::tan(std::numbers::pi_v<float> / 6) * 10.0f;
    EXPECT_NEAR(world_to_screen(camera, viewport, {0.0f, up, 10.0f}).y, viewport.height, 1e-2f);
}

TEST(CameraMath, ScreenToRayAndBackRoundTrip) {
    const Camera cameras[] = {
        Camera{},
        looking_from({0.0f, 12.0f, -9.0f},
                     glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)),
                     40.0f),
        // Not normalised on purpose: cameras accept any non-zero quaternion.
        looking_from({-3.0f, 1.0f, 2.0f}, glm::quat(2.0f, 0.4f, -1.0f, 0.2f), 90.0f),
    };
    // Two opposite corners, the centre, and a point off both axes with fractional coordinates.
    const glm::vec2 pixels[] = {{0.0f, 0.0f}, {640.0f, 360.0f}, {320.0f, 180.0f}, {17.5f, 301.25f}};
    for (const Camera& camera : cameras) {
        for (glm::vec2 pixel : pixels) {
            const eng::render::Ray ray = screen_to_ray(camera, viewport, pixel);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            const glm::vec3 forward = eng::render::camera_forward(camera);
            // The near plane is measured along the forward axis. The origin of a corner ray is
            // farther than near_plane from the camera, so its plain distance would not match.
            EXPECT_NEAR(glm::dot(ray.origin - camera.position, forward), camera.near_plane, 1e-4f)
                << "the ray starts on the near plane";
            for (float distance : {0.0f, 1.0f, 25.0f, 400.0f}) {
                // The pixel must not depend on how far along the ray the point lies, and distance
                // 0 tests the near plane itself.
                const glm::vec3 point = ray.origin + ray.direction * distance;
                const glm::vec3 screen = world_to_screen(camera, viewport, point);
                EXPECT_NEAR(screen.x, pixel.x, 2e-2f) << "distance " << distance;
                EXPECT_NEAR(screen.y, pixel.y, 2e-2f) << "distance " << distance;
                // Depth is the projection on the forward axis, not the distance travelled along
                // the ray.
                EXPECT_NEAR(screen.z, glm::dot(point - camera.position, forward), 1e-2f);
            }
        }
    }
}

}  // namespace
