#pragma once
/// Lays out a text in lines: character advances and kerning from the typefaces, line breaks at
/// '\n' and, within a width, at spaces (a word longer than the width breaks between characters).
/// The same layout serves measuring (headless, the label pass) and drawing (the window), so what
/// is measured is what is drawn.
///
/// Rich-text tags (unless `rich` is off): `<b>`…`</b>` bold; `<color=#RRGGBB>` or `#RRGGBBAA`
/// …`</color>` colour; `<sprite name="x">` or `<sprite="x">` an inline picture one em wide,
/// named for the drawer. Any other `<…>` is text.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/text/typeface.h"

namespace eng::text {

enum class FontStyle : std::uint8_t { regular, bold };

/// The faces a layout may use; `bold` may be null (bold text then uses `regular`).
struct FaceSet {
    const Typeface* regular = nullptr;
    const Typeface* bold = nullptr;
    const Typeface& face(FontStyle style) const { return style == FontStyle::bold && bold ? *bold : *regular; }
};

/// One thing placed: a character, or an inline picture when `picture` is not empty.
struct PlacedGlyph {
    char32_t code = 0;
    /// The picture's name (points into the laid-out text).
    std::string_view picture;
    FontStyle style = FontStyle::regular;
    /// Pen position in pixels: x from the start of its line, y the baseline's distance below the
    /// top of the block.
    glm::vec2 pen{0.0f};
    /// Width the glyph advances the pen by, in pixels.
    float advance = 0.0f;
    /// Set by a colour tag: the colour replaces the text's own (alpha multiplied).
    bool coloured = false;
    glm::vec4 colour{1.0f};
};

/// A line of the layout: glyphs [first, first + count) and its width in pixels (trailing spaces
/// not counted).
struct TextLine {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    float width = 0.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    /// Pixels per em the layout was made at.
    float pixels = 0.0f;
    /// Height of one line and the baseline's depth below a line's top, in pixels.
    float line_height = 0.0f;
    float ascent = 0.0f;
    /// Width of the widest line and the height of all lines, in pixels.
    glm::vec2 size{0.0f};
};

struct LayoutOptions {
    /// Pixels per em.
    float pixels = 16.0f;
    /// Lines wrap to this width in pixels; 0 or less: lines break at '\n' only.
    float max_width = 0.0f;
    FontStyle style = FontStyle::regular;
    /// Whether tags are read (else they are text).
    bool rich = true;
};

/// Lays out `text` into `out` (its storage is reused: no allocation once it is large enough).
void layout_text(const FaceSet& faces, std::string_view text, const LayoutOptions& options, TextLayout& out);

/// The size in pixels `text` takes on one line (no wrapping), as `layout_text` would lay it out.
glm::vec2 measure_line(const FaceSet& faces, std::string_view text, float pixels, FontStyle style = FontStyle::regular,
                       bool rich = true);

/// The largest size at most `options.pixels` (and at least `min_pixels`) at which the text fits a
/// box of `box` pixels, wrapping to its width when `options.max_width` > 0. `out` holds the layout
/// at that size.
float fit_text(const FaceSet& faces, std::string_view text, LayoutOptions options, glm::vec2 box, float min_pixels,
               TextLayout& out);

}  // namespace eng::text
