#pragma once
/// A text label: holds a text (rich-text tags are kept verbatim) and draws it in the object's
/// rectangle, vertically centred, aligned left, centred or right. Labels let the pointer through
/// unless made raycast targets.
#include <string>

#include "engine/ui/graphic.h"

namespace eng::ui {

/// Horizontal placement of a text in its rectangle.
enum class TextAlign : std::uint8_t { left, centre, right };

class TextLabel : public Graphic {
public:
    TextLabel() { raycast_target = false; }

    /// The text shown.
    std::string text;
    /// Glyph height in canvas units.
    float font_size = 36.0f;
    TextAlign alignment = TextAlign::centre;

    /// Replaces the text.
    void set_text(std::string value) { text = std::move(value); }
};

}  // namespace eng::ui
