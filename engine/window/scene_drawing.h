#pragma once
/// Draws a world's current state into the window's frame target, seen through the main camera:
///   1. the lit meshes of every active renderer that is opaque (engine/render/scene_draws.h),
///   2. the blob shadows on top of them,
///   3. the renderers with a translucent part,
///   4. the effects (FxDrawer: lines, then particles),
///   5. through the overlay: the world labels, then the UI canvases (images as filled
///      rectangles, texts).
/// Passes of other kinds go between 3 and 5. Without a main camera the frame is cleared to a
/// neutral grey and only screen overlays are drawn (a warning is logged once per drawer).
#include <vector>

#include "engine/render/scene_draws.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label_pass.h"
#include "engine/window/fx_drawing.h"
#include "engine/window/overlay.h"
#include "engine/window/renderer.h"

namespace eng {
class World;
}

namespace eng::window {

/// Draws frames of a world; keeps its lists between frames so a steady frame allocates little.
class SceneDrawer {
  public:
    /// One frame: renderer frame, then overlay frame. Does not present.
    void draw(World& world, Renderer& renderer, Overlay& overlay);

    /// The world labels as the last frame placed them.
    const ui::LabelPass& labels() const { return labels_; }
    /// How many meshes the last frame drew.
    std::size_t shapes_drawn() const { return shapes_drawn_; }
    /// What the last frame drew of the world.
    const render::SceneDraws& scene() const { return scene_; }
    /// The effects pass (lines, particles) of the last frame.
    const FxDrawer& effects() const { return fx_; }

  private:
    void draw_world(Renderer& renderer);
    void draw_overlay(World& world, Overlay& overlay, bool with_camera);

    render::SceneDraws scene_;
    std::vector<ui::UiDrawItem> items_;
    ui::LabelPass labels_;
    std::vector<glm::vec4> hud_;
    FxDrawer fx_;
    std::size_t shapes_drawn_ = 0;
    bool warned_no_camera_ = false;
};

}  // namespace eng::window
