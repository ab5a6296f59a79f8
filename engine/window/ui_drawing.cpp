/*
 * Translates UI draw items and placed world labels into overlay calls. Both functions walk their
 * list in order and submit pieces back to front, so later entries lie over earlier ones. They keep
 * no state apart from two sprite ids looked up on first use.
 */
#include "engine/window/ui_drawing.h"

#include <algorithm>

#include "engine/ui/sprites.h"

namespace eng::window {
namespace {

TextAlign to_overlay(ui::TextAlign align) {
    switch (align) {
        case ui::TextAlign::left: return TextAlign::left;
        case ui::TextAlign::centre: return TextAlign::centre;
        case ui::TextAlign::right: return TextAlign::right;
    }
    // Reached only for a value outside the enumerators, which is then centred.
    return TextAlign::centre;
}

FillMethod to_overlay(ui::FillMethod method) {
    switch (method) {
        case ui::FillMethod::horizontal: return FillMethod::horizontal;
        case ui::FillMethod::vertical: return FillMethod::vertical;
        case ui::FillMethod::radial: return FillMethod::radial;
    }
    return FillMethod::horizontal;
}

// Goes round the rectangle starting at min and along y first: min (10, 20) with size (30, 40)
// gives (10, 20), (10, 60), (40, 60), (40, 20).
std::array<glm::vec2, 4> corners_of(glm::vec2 min, glm::vec2 size) {
    const glm::vec2 max = min + size;
    return {min, glm::vec2(min.x, max.y), max, glm::vec2(max.x, min.y)};
}

}  // namespace

void draw_ui_items(Overlay& overlay, const std::vector<ui::UiDrawItem>& items) {
    for (const ui::UiDrawItem& item : items) {
        ScreenRect clip;
        // The item stores two corners while the overlay takes a corner and a size, so a clip from
        // x = 10 to 110 becomes 10 with width 100.
        if (item.clipped) clip = {item.clip_min, item.clip_max - item.clip_min};
        // Points at a local of this iteration, so the overlay must be done with it when the call
        // returns.
        const ScreenRect* clip_ptr = item.clipped ? &clip : nullptr;
        if (item.kind == ui::UiDrawItem::Kind::image) {
            overlay.image({.corners = item.corners,
                           .colour = item.colour,
                           .sprite = item.sprite,
                           .fill = item.fill,
                           .fill_method = to_overlay(item.fill_method),
                           .fill_origin = item.fill_origin,
                           .clockwise = item.fill_clockwise,
                           .preserve_aspect = item.preserve_aspect,
                           .corner_radius = item.corner_radius,
                           .clip = clip_ptr});
        } else {
            // Wrapping text may also shrink, text set to overflow does neither, and other modes
            // shrink without wrapping. The text is dereferenced, so each item that is not an image
            // must carry one.
            overlay.text({.box = {item.min, item.size},
                          .text = *item.text,
                          .colour = item.colour,
                          .pixels = item.text_pixels,
                          .align = to_overlay(item.align),
                          .style = item.bold ? text::FontStyle::bold : text::FontStyle::regular,
                          .wrap = item.overflow == ui::TextOverflow::wrap,
                          .shrink = item.overflow != ui::TextOverflow::overflow,
                          .min_pixels = item.min_text_pixels,
                          .rich = item.rich_text,
                          .clip = clip_ptr});
        }
    }
}

void draw_world_labels(Overlay& overlay, const ui::LabelPass& labels) {
    static const int panel = ui::find_sprite("panel");
    static const int circle = ui::find_sprite("circle");
    for (const ui::PlacedLabel& l : labels.placed()) {
        if (l.moved && l.background.w > 0.0f) {
            // The point of the label's box closest to the anchor; it equals the anchor when that
            // lies inside, which makes the distance 0 and skips the line.
            const glm::vec2 nearest = glm::clamp(l.anchor, l.min, l.min + l.size);
            // A label moved by no more than a quarter of its height gets no line: at height 20 the
            // gap must exceed 5 pixels.
            if (glm::length(nearest - l.anchor) > l.size.y * 0.25f) {
                // Thickness follows the text size with a floor: 20-pixel text gives 1.6, 10-pixel
                // text gives 1.5 instead of 0.8.
                overlay.line(l.anchor, nearest, std::max(1.5f, l.pixels * 0.08f), l.background);
                // Half the width of the dot centred on the anchor: 4.4 for 20-pixel text, and
                // never below 3.
                const float dot = std::max(3.0f, l.pixels * 0.22f);
                overlay.image({.corners = corners_of(l.anchor - dot, glm::vec2(dot * 2.0f)), .colour = l.background, .sprite = circle});
            }
        }
        // Submitted after the line and before the text, so the plate covers the line's end but not
        // the words. A fully transparent background drops plate, line and dot alike.
        if (l.background.w > 0.0f)
            overlay.image({.corners = corners_of(l.min, l.size), .colour = l.background, .sprite = panel,
                           .corner_radius = l.size.y * 0.35f});
        overlay.text({.box = {l.min, l.size}, .text = *l.text, .colour = l.colour, .pixels = l.pixels, .style = l.style});
    }
}

}  // namespace eng::window
