#pragma once
/// The root of a piece of UI. Everything below a canvas with a RectTransform is laid out in the
/// canvas's units and drawn by it:
///   screen overlay  covers the screen; one canvas unit is `scale_factor` pixels; drawn over the
///                   scene. Its world space is the screen: world x, y are pixels (bottom-left
///                   origin), z = 0.
///   screen camera   covers the screen like an overlay but sits `plane_distance` in front of
///                   `camera` in the world (without a camera it behaves as an overlay).
///   world           a rectangle placed by its transform in the world (its RectTransform's
///                   size_delta is its size in canvas units); pointer events use `camera`, or the
///                   main camera when that is unset.
/// The root canvas's transform is driven by the canvas in both screen modes. The canvas's object
/// carries a RectTransform (its pivot places the root; its children are laid out in it). A canvas
/// below another canvas is laid out as a plain UI object of the outer one (its own mode ignored).
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng::render {
class Camera;
}

namespace eng::ui {

class RectTransform;

/// How a canvas is placed and drawn.
enum class RenderMode : std::uint8_t { screen_overlay, screen_camera, world };

class Canvas : public Component {
public:
    RenderMode render_mode = RenderMode::screen_overlay;
    /// Screen camera: the camera it sits before. World: the camera pointer events are seen with
    /// (null: the main camera).
    Ref<render::Camera> camera;
    /// Pixels per canvas unit in screen modes (values below 0.001 count as 0.001).
    float scale_factor = 1.0f;
    /// Drawing order among root canvases of the same kind: higher is drawn later, on top.
    int sort_order = 0;
    /// Screen camera: distance from the camera in world units.
    float plane_distance = 10.0f;

    /// True when no ancestor has a canvas.
    bool is_root() const;
    /// The outermost canvas of this canvas's hierarchy (itself when it is a root).
    Canvas* root_canvas();
    /// The mode actually used: a screen-camera canvas without a camera acts as an overlay.
    RenderMode effective_mode() const;
    /// The camera pointer events and conversions use: null for overlays, `camera` for screen
    /// camera mode, `camera` or the main camera for world mode.
    render::Camera* event_camera() const;
    /// `scale_factor`, kept at or above 0.001; a root screen canvas with an enabled CanvasScaler
    /// takes the scaler's scale for the current screen instead.
    float effective_scale() const;
    /// Size of the root rectangle in canvas units: the screen size over the scale factor in screen
    /// modes, the RectTransform's size_delta in world mode (100 × 100 without one).
    glm::vec2 canvas_size() const;

    /// Drives the root transform in screen modes (position, rotation, scale); nothing in world mode.
    void place_root();
    /// Lays out the whole hierarchy under this root canvas: the root, every layout group, and the
    /// transform of every RectTransform, parents before children.
    void update_layout();

    /// Makes sure the world has a UI event system.
    void on_create() override;
};

/// The nearest canvas on `object` or its ancestors, or null.
Canvas* canvas_of(const SceneObject& object);

}  // namespace eng::ui
