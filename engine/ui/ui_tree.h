#pragma once
/// The order the UI is drawn in, which is also the order pointer hits are tested in (reversed:
/// the last thing drawn is the topmost).
///   1. root canvases that live in the world (world and screen-camera modes), by sort order, then
///      farther from their camera first;
///   2. screen overlays, by sort order;
///   ties keep creation order. Within a canvas, graphics go depth first: an object before its
///   children, siblings in order.
#include <vector>

namespace eng {
class World;
}

namespace eng::ui {

class Canvas;
class Graphic;

/// The active, enabled root canvases of `world`, back to front.
void root_canvases_in_draw_order(const World& world, std::vector<Canvas*>& out);

/// The active, enabled graphics under `root`, back to front.
void graphics_in_draw_order(Canvas& root, std::vector<Graphic*>& out);

/// Lays out every active root canvas of `world` (see Canvas::update_layout).
void update_layouts(const World& world);
/// Lays out the root canvases a window draws (those with a camera, and screen overlays), as
/// drawing does: a replay of a window session runs it after each frame the window drew.
void update_drawn_layouts(const World& world);

}  // namespace eng::ui
