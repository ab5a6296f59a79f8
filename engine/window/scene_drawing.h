#pragma once
/// Draws a world's current state into the window's frame target: every active ShapeRenderer lit
/// and seen through the main camera, then the world labels, then the UI canvases (images as
/// filled rectangles, texts) through the overlay. Without a main camera the frame is cleared to a
/// neutral grey and only screen overlays are drawn (a warning is logged once per drawer).
#include <vector>

#include "engine/render/shape_renderer.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label_pass.h"
#include "engine/window/overlay.h"
#include "engine/window/renderer.h"

namespace eng {
class World;
}

namespace eng::window {

/// The window's shape for a renderer's shape kind.
Shape to_window_shape(render::ShapeKind shape);

/// Draws frames of a world; keeps its lists between frames so drawing allocates little.
class SceneDrawer {
public:
    /// One frame: renderer frame, then overlay frame. Does not present.
    void draw(World& world, Renderer& renderer, Overlay& overlay);

    /// The world labels as the last frame placed them.
    const ui::LabelPass& labels() const { return labels_; }
    /// How many shapes the last frame drew.
    std::size_t shapes_drawn() const { return shapes_drawn_; }

private:
    std::vector<render::ShapeRenderer*> shapes_;
    std::vector<ui::UiDrawItem> items_;
    ui::LabelPass labels_;
    std::vector<glm::vec4> hud_;
    std::size_t shapes_drawn_ = 0;
    bool warned_no_camera_ = false;
};

}  // namespace eng::window
