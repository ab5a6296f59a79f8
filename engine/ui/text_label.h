#pragma once
/// A text label: draws its text in the object's rectangle, vertically centred, aligned left,
/// centred or right, in the UI fonts (engine/text). Rich-text tags (`<b>`, `<color=#RRGGBB>`,
/// `<sprite name="coin">`) are read unless `rich_text` is off; the text itself is kept as set.
/// By default a text too large for its rectangle shrinks until it fits (down to
/// `min_font_size`); it may instead wrap onto more lines, or overflow. Labels let the pointer
/// through unless made raycast targets.
#include <string>

#include "engine/ui/graphic.h"

namespace eng::ui {

/// Horizontal placement of a text in its rectangle.
enum class TextAlign : std::uint8_t { left, centre, right };

/// What a text does when it is larger than its rectangle.
enum class TextOverflow : std::uint8_t {
    shrink,    ///< one line, made smaller until it fits
    wrap,      ///< wraps at spaces to the width, made smaller until the lines fit the height
    overflow,  ///< drawn at its size, past the rectangle
};

class TextLabel : public Graphic {
public:
    TextLabel() { raycast_target = false; }

    /// The text shown.
    std::string text;
    /// Size in canvas units per em.
    float font_size = 36.0f;
    /// The smallest size shrinking goes to, in canvas units per em.
    float min_font_size = 10.0f;
    TextAlign alignment = TextAlign::centre;
    TextOverflow overflow = TextOverflow::shrink;
    bool bold = false;
    /// Whether tags are read.
    bool rich_text = true;

    /// Replaces the text.
    void set_text(std::string value) { text = std::move(value); }
};

}  // namespace eng::ui
