#pragma once
/// A UI image: a built-in sprite by name (sprites.h: coin, wool, arrow, lock, hand, circle, ring,
/// panel, star, check, cross, bolt), or a plain rectangle when the name is empty, drawn over the
/// object's rectangle in the graphic's colour. It shows `fill_amount` of itself: from one edge
/// (horizontal, vertical) or as a sector turning around its centre (radial) — progress bars,
/// timers and paying rings. A name that is no built-in sprite is drawn as a plain rectangle, with
/// one warning per name.
#include <string>

#include "engine/ui/graphic.h"

namespace eng::ui {

/// How an image shows only part of itself.
enum class FillMethod : std::uint8_t { horizontal, vertical, radial };

class Image : public Graphic {
public:
    /// The sprite's name (empty: a plain rectangle).
    std::string sprite;
    /// Shown instead of `sprite` when not empty.
    std::string override_sprite;
    /// The part shown, 0..1 (clamped when drawn).
    float fill_amount = 1.0f;
    FillMethod fill_method = FillMethod::horizontal;
    /// Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0
    /// bottom, 1 right, 2 top, 3 left.
    int fill_origin = 0;
    /// Radial fills grow clockwise (else counter-clockwise).
    bool fill_clockwise = true;
    /// Sprites keep their square shape, centred in the rectangle (the sliced panel always
    /// stretches).
    bool preserve_aspect = true;
    /// The panel's corner radius in canvas units (at most half the shorter side).
    float corner_radius = 16.0f;

    /// `override_sprite` when set, else `sprite`.
    const std::string& active_sprite() const { return override_sprite.empty() ? sprite : override_sprite; }
    /// `fill_amount` clamped to [0, 1] (a non-number counts as 0).
    float clamped_fill() const;
    /// The built-in sprite drawn (sprites.h), or -1 for a plain rectangle.
    int sprite_id() const;
};

}  // namespace eng::ui
