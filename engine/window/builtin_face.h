#pragma once
/// Private to the window back end: the UI library's built-in bitmap font (printable ASCII) as a
/// typeface, scaled to the size asked for. Texts fall back to it when no font file can be read, so
/// they stay readable; it is not crisp at large sizes. Build it after the UI library's context.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/text/typeface.h"

namespace eng::window {

class BuiltinFace final : public text::Typeface {
public:
    /// Reads the glyphs of the current UI context's first font.
    BuiltinFace();

    std::string_view source() const override { return "built-in"; }
    float advance(char32_t c) const override;
    float kerning(char32_t, char32_t) const override { return 0.0f; }
    float ascent() const override { return ascent_; }
    float descent() const override { return descent_; }
    bool rasterise(char32_t c, int pixels, text::GlyphBitmap& out) const override;

private:
    struct Glyph {
        float advance = 0.0f;              // ems
        glm::vec2 min{0.0f}, max{0.0f};    // box in ems from the pen, y down from the line's top
        glm::ivec2 texel_min{0}, texel_max{0};
        bool visible = false;
    };
    const Glyph& glyph(char32_t c) const;

    std::array<Glyph, 128> glyphs_{};
    float ascent_ = 0.8f, descent_ = 0.2f;
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> alpha_;
};

}  // namespace eng::window
