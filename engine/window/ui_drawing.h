#pragma once
/// Draws the display-free results of the UI model through the overlay: the canvases' draw list
/// (engine/ui/draw_list.h) and the world labels the label pass placed (engine/ui/label_pass.h).
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/label_pass.h"
#include "engine/window/overlay.h"

namespace eng::window {

/// Every item, in order: images with their sprite, fill and clip; texts in their box.
void draw_ui_items(Overlay& overlay, const std::vector<ui::UiDrawItem>& items);

/// Every placed label: a rounded plate in its background colour, its text, and a thin line back to
/// its anchor when it was moved away from it.
void draw_world_labels(Overlay& overlay, const ui::LabelPass& labels);

}  // namespace eng::window
