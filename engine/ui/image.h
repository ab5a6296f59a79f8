#pragma once
/// A UI image: a sprite by name drawn over the object's rectangle in the graphic's colour, filled
/// from the left edge to `fill_amount` of its width. Sprites are names only; the window back end
/// draws the image as a coloured rectangle.
#include <string>

#include "engine/ui/graphic.h"

namespace eng::ui {

class Image : public Graphic {
public:
    /// The sprite's name (may be empty).
    std::string sprite;
    /// Shown instead of `sprite` when not empty.
    std::string override_sprite;
    /// Part of the width drawn, 0..1 (clamped when drawn).
    float fill_amount = 1.0f;

    /// `override_sprite` when set, else `sprite`.
    const std::string& active_sprite() const { return override_sprite.empty() ? sprite : override_sprite; }
    /// `fill_amount` clamped to [0, 1] (a non-number counts as 0).
    float clamped_fill() const;
};

}  // namespace eng::ui
