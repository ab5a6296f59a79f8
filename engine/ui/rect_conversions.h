#pragma once
/// Conversions between screen points, points in a UI rectangle and world points. `camera` is the
/// camera the rectangle's canvas is seen with (`Canvas::event_camera()`): null for screen
/// overlays, whose world is the screen itself (x, y in pixels, z = 0).
#include <glm/glm.hpp>

#include "engine/render/camera.h"

namespace eng::ui {

class RectTransform;

/// The line a screen point casts: through the camera (a half-line from its near plane), or for an
/// overlay (null camera) the line through (x, y) along +Z, which hits planes in front and behind.
render::Ray screen_ray(const render::Camera* camera, glm::vec2 screen);

/// Where the screen point's ray meets the plane of `rect` (after a layout refresh). False, leaving
/// `world` alone, when the ray runs parallel to it or the plane is behind the camera.
bool screen_to_world_in_rect(RectTransform& rect, glm::vec2 screen, const render::Camera* camera, glm::vec3& world);

/// The same point in `rect`'s local space (origin at its pivot, canvas units). True whenever the
/// plane is hit, inside the rectangle or not.
bool screen_to_local_in_rect(RectTransform& rect, glm::vec2 screen, const render::Camera* camera, glm::vec2& local);

/// Whether the screen point falls inside `rect` (minimum edges in, maximum edges out).
bool rect_contains_screen_point(RectTransform& rect, glm::vec2 screen, const render::Camera* camera);

/// A world point on the screen: projected by `camera` (z: distance in front, <= 0 behind), or for
/// null its x and y with z = 1.
glm::vec3 world_to_screen_point(const render::Camera* camera, const glm::vec3& world);

}  // namespace eng::ui
