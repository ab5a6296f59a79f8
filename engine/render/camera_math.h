#pragma once
/// Camera projection as pure functions, free of any graphics API, so that engine code (UI
/// conversions, pointer rays) and the renderer agree on one convention: left-handed, Y up, +Z
/// forward, +X right; screen positions in pixels with the origin at the bottom-left corner.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::render {

/// What a perspective camera sees from: its pose and lens. The rotation turns the camera's local axes (+Z forward, +Y up) into the
/// world; it need not be normalised.
struct CameraView {
    /// World position of the eye.
    glm::vec3 position{0.0f};
    /// World rotation; identity looks along +Z with +Y up.
    glm::quat rotation = glm::identity<glm::quat>();
    /// Full vertical opening angle, in degrees.
    float vertical_fov_degrees = 60.0f;
    /// Distance from the eye to the near clipping plane (> 0).
    float near_plane = 0.3f;
    /// Distance from the eye to the far clipping plane (> near_plane).
    float far_plane = 1000.0f;
};

/// The pixel size of the surface a camera renders to.
struct Viewport {
    float width = 1.0f;
    float height = 1.0f;
};

/// A half-line: `origin + t * direction` for t >= 0; `direction` has unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

/// The camera's unit forward direction in the world.
inline glm::vec3 camera_forward(const CameraView& camera) {
    return glm::normalize(camera.rotation) * glm::vec3(0.0f, 0.0f, 1.0f);
}

/// The camera's unit up direction in the world.
inline glm::vec3 camera_up(const CameraView& camera) {
    return glm::normalize(camera.rotation) * glm::vec3(0.0f, 1.0f, 0.0f);
}

/// The camera's unit right direction in the world.
inline glm::vec3 camera_right(const CameraView& camera) {
    return glm::normalize(camera.rotation) * glm::vec3(1.0f, 0.0f, 0.0f);
}

/// World → camera space: the eye at the origin, looking along +Z.
inline glm::mat4 view_matrix(const CameraView& camera) {
    const glm::quat inverse = glm::conjugate(glm::normalize(camera.rotation));
    return glm::mat4_cast(inverse) * glm::translate(glm::mat4(1.0f), -camera.position);
}

/// Camera space → clip space with depth mapped to [-1, 1]; `aspect` = width / height.
inline glm::mat4 projection_matrix(const CameraView& camera, float aspect) {
    return glm::perspectiveLH_NO(glm::radians(camera.vertical_fov_degrees), aspect,
                                 camera.near_plane, camera.far_plane);
}

/// Width over height of a viewport; 1 for a degenerate one.
inline float aspect_ratio(Viewport viewport) {
    return viewport.height > 0.0f ? viewport.width / viewport.height : 1.0f;
}

/// Projects a world point: x and y in pixels from the bottom-left corner, z the distance in front
/// of the camera along its forward axis (world units). z <= 0 means the point is behind the eye;
/// x and y are then mirrored and must not be used.
inline glm::vec3 world_to_screen(const CameraView& camera, Viewport viewport, glm::vec3 world) {
    const glm::vec4 eye = view_matrix(camera) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection_matrix(camera, aspect_ratio(viewport)) * eye;
    constexpr float tiny = 1e-6f;
    const float w = std::fabs(clip.w) < tiny ? (clip.w < 0.0f ? -tiny : tiny) : clip.w;
    const float ndc_x = clip.x / w;
    const float ndc_y = clip.y / w;
    return {(ndc_x * 0.5f + 0.5f) * viewport.width, (ndc_y * 0.5f + 0.5f) * viewport.height, eye.z};
}

/// The ray from the eye through a pixel position (origin bottom-left), starting on the near plane.
/// Inverse of `world_to_screen`: every point of the ray projects back onto `pixel`.
inline Ray screen_to_ray(const CameraView& camera, Viewport viewport, glm::vec2 pixel) {
    const float ndc_x = viewport.width > 0.0f ? pixel.x / viewport.width * 2.0f - 1.0f : 0.0f;
    const float ndc_y = viewport.height > 0.0f ? pixel.y / viewport.height * 2.0f - 1.0f : 0.0f;
    const float tan_half = std::tan(glm::radians(camera.vertical_fov_degrees) * 0.5f);
    const glm::vec3 local{ndc_x * tan_half * aspect_ratio(viewport), ndc_y * tan_half, 1.0f};
    const glm::quat rotation = glm::normalize(camera.rotation);
    return {camera.position + rotation * (local * camera.near_plane),
            glm::normalize(rotation * local)};
}

}  // namespace eng::render
