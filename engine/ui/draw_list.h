#pragma once
/// The UI of a world as flat screen-space drawing commands, back to front, for a back end that
/// only knows rectangles and texts (and for tests). Each graphic's rectangle is projected to the
/// screen with its canvas's camera and drawn as the screen-aligned box around its corners;
/// graphics with a corner behind the camera, or under a world canvas without a camera, are left
/// out. Text sizes scale with the canvas: pixels per canvas unit times the label's font size.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/text_label.h"

namespace eng {
class World;
}

namespace eng::ui {

class Graphic;

/// One thing to draw over the scene.
struct UiDrawItem {
    enum class Kind : std::uint8_t { image, text };
    Kind kind = Kind::image;
    /// The graphic drawn (valid until the UI changes).
    const Graphic* graphic = nullptr;
    /// Screen box in pixels: bottom-left corner and size.
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    /// Display colour (see Graphic::display_colour).
    glm::vec4 colour{1.0f};
    /// Images: the part of the width drawn, 0..1.
    float fill = 1.0f;
    /// Texts: the text (points into the label), its pixel height and alignment in the box.
    const std::string* text = nullptr;
    float text_pixels = 0.0f;
    TextAlign align = TextAlign::centre;
};

/// Lays out the canvases and lists what they draw, back to front. `out` is cleared first.
void build_ui_draw_list(const World& world, std::vector<UiDrawItem>& out);

}  // namespace eng::ui
