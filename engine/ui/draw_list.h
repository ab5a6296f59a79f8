#pragma once
/// The UI of a world as flat screen-space drawing commands, back to front, for a back end that
/// knows images and texts (and for tests). Each graphic's rectangle is projected to the screen
/// with its canvas's camera (its four corners, and the screen-aligned box around them); graphics
/// with a corner behind the camera, under a world canvas without a camera, or wholly outside the
/// masks above them are left out. Sizes in canvas units (text sizes, corner radii) become pixels:
/// pixels per canvas unit times the value.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/image.h"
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
    /// Screen corners: bottom-left, top-left, top-right, bottom-right (rotated rectangles).
    std::array<glm::vec2, 4> corners{};
    /// Display colour (see Graphic::display_colour).
    glm::vec4 colour{1.0f};
    /// Images: the built-in sprite (-1: a plain rectangle), the part shown (0..1) and how.
    int sprite = -1;
    float fill = 1.0f;
    FillMethod fill_method = FillMethod::horizontal;
    int fill_origin = 0;
    bool fill_clockwise = true;
    bool preserve_aspect = true;
    /// Images: the panel's corner radius in pixels.
    float corner_radius = 0.0f;
    /// Texts: the text (points into the label), its pixels per em and smallest shrunk size, and
    /// how it is placed.
    const std::string* text = nullptr;
    float text_pixels = 0.0f;
    float min_text_pixels = 0.0f;
    TextAlign align = TextAlign::centre;
    TextOverflow overflow = TextOverflow::shrink;
    bool bold = false;
    bool rich_text = true;
    /// Cut to [clip_min, clip_max] (screen pixels) when `clipped`: the masks above the graphic.
    bool clipped = false;
    glm::vec2 clip_min{0.0f};
    glm::vec2 clip_max{0.0f};
};

/// Lays out the canvases and lists what they draw, back to front. `out` is cleared first.
void build_ui_draw_list(const World& world, std::vector<UiDrawItem>& out);

/// The screen areas world labels keep clear of: the boxes of the visible items (images and texts
/// that are not all but transparent), cut to their masks, as (min x, min y, max x, max y).
/// `out` is cleared first.
void hud_areas(const std::vector<UiDrawItem>& items, std::vector<glm::vec4>& out);

}  // namespace eng::ui
