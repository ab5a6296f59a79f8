/*
 * Builds each screen-to-rectangle test on the one before: a ray, its hit on the rectangle's plane,
 * that hit in local space, then containment. The layout refresh happens once, in the plane step,
 * and the later steps rely on it. A null camera selects the overlay case throughout.
 */
#include "engine/ui/rect_conversions.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace eng::ui {

render::Ray screen_ray(const render::Camera* camera, glm::vec2 screen) {
    if (camera) return camera->screen_point_to_ray(screen);
    return {{screen.x, screen.y, 0.0f}, {0.0f, 0.0f, 1.0f}};
}

bool screen_to_world_in_rect(RectTransform& rect, glm::vec2 screen, const render::Camera* camera, glm::vec3& world) {
    rect.refresh();
    const Transform& t = rect.transform();
    // The rectangle lies in its local XY plane, so its rotated Z axis is the plane's normal.
    const glm::vec3 normal = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const render::Ray ray = screen_ray(camera, screen);
    const float facing = glm::dot(normal, ray.direction);
    // facing is the divisor below; near zero the ray runs along the plane and the distance would
    // blow up.
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = glm::dot(t.position() - ray.origin, normal) / facing;
    // An overlay's line counts in both directions, so a negative distance is a miss only with a
    // camera.
    if (camera && distance < 0.0f) return false;
    world = ray.origin + ray.direction * distance;
    return true;
}

bool screen_to_local_in_rect(RectTransform& rect, glm::vec2 screen, const render::Camera* camera, glm::vec2& local) {
    glm::vec3 world;
    if (!screen_to_world_in_rect(rect, screen, camera, world)) return false;
    const glm::vec3 p = rect.transform().inverse_transform_point(world);
    // Infinite or NaN coordinates count as a miss, and local keeps its old value.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = {p.x, p.y};
    return true;
}

bool rect_contains_screen_point(RectTransform& rect, glm::vec2 screen, const render::Camera* camera) {
    glm::vec2 local;
    // The order matters: local is set, and the layout refreshed, only once the conversion has
    // succeeded.
    return screen_to_local_in_rect(rect, screen, camera, local) && rect.rect().contains(local);
}

glm::vec3 world_to_screen_point(const render::Camera* camera, const glm::vec3& world) {
    if (camera) return camera->world_to_screen_point(world);
    return {world.x, world.y, 1.0f};
}

}  // namespace eng::ui
