#pragma once
/// A perspective camera placed by its scene object's transform. Projections use the screen size of
/// `eng::input::screen()` (the window's drawable size, or the default phone size headless) and the
/// conventions of engine/render/camera_math.h: pixels from the bottom-left corner, left-handed
/// world with Y up and +Z forward.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/camera_math.h"

namespace eng::render {

/// A camera component. The object tagged "MainCamera" carries the camera the scene is drawn with.
class Camera : public Component {
public:
    /// The tag that marks the main camera's object.
    static constexpr const char* main_tag = "MainCamera";

    /// Full vertical opening angle in degrees, kept within [1, 179] when used.
    float field_of_view = 60.0f;
    /// Distance to the near clipping plane (> 0).
    float near_clip = 0.3f;
    /// Distance to the far clipping plane (> near_clip).
    float far_clip = 1000.0f;
    /// Colour the frame is cleared to before the scene is drawn (linear RGBA).
    glm::vec4 clear_colour{0.45f, 0.65f, 0.9f, 1.0f};

    /// The enabled camera on the first active object tagged "MainCamera", or null.
    static Camera* main();

    /// The projection parameters: the transform's world pose and this camera's lens, with the
    /// lens values made safe (field of view clamped, far beyond near).
    CameraView view() const;
    /// The surface projections are measured on: the current screen size in pixels.
    static Viewport viewport();

    /// A world point in screen pixels (bottom-left origin); z is the distance in front of the
    /// camera, <= 0 for points behind it (x and y are then meaningless).
    glm::vec3 world_to_screen_point(const glm::vec3& world) const;
    /// The ray from the eye through a screen pixel, starting on the near plane.
    Ray screen_point_to_ray(const glm::vec2& screen) const;

    /// Unit forward, up and right directions in the world.
    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;
};

}  // namespace eng::render
