#pragma once
/// A typeface as the text layout and the drawing back ends see it: metrics in ems (multiply by the
/// pixel size, the height of one em in pixels) and glyph coverage rasterised at a pixel size.
/// Implementations: `FontFile` (a TrueType or OpenType file), `ApproximateFace` (metrics only, for
/// headless runs without a readable font), and the window's built-in bitmap face.
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng::text {

/// One rasterised glyph: coverage 0..255, rows from the top down.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    /// Pixels from the pen position to the bitmap's left edge (x) and from the baseline up to its
    /// top edge (y).
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

class Typeface {
public:
    Typeface();
    virtual ~Typeface() = default;
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    /// Where the face comes from, for messages: a file path or "built-in".
    virtual std::string_view source() const = 0;
    /// Horizontal advance of a character, in ems.
    virtual float advance(char32_t c) const = 0;
    /// Adjustment of the advance between two neighbouring characters, in ems (0 when none).
    virtual float kerning(char32_t left, char32_t right) const = 0;
    /// Height above the baseline and depth below it of the face's line, in ems (both positive).
    virtual float ascent() const = 0;
    virtual float descent() const = 0;
    /// Rasterises a character at `pixels` per em into `out` (whose storage is reused). False when
    /// there is nothing to draw (a space, or a face without pictures).
    virtual bool rasterise(char32_t c, int pixels, GlyphBitmap& out) const = 0;

    /// The height of one line, in ems.
    float line_height() const { return ascent() + descent(); }
    /// A number no other live face has: glyph caches key on it.
    std::uint32_t id() const { return id_; }

private:
    std::uint32_t id_;
};

/// Metrics without pictures: every character half an em wide (a space a third), ascent 0.8 and
/// descent 0.2. Headless layout falls back to it when no font file can be read.
class ApproximateFace final : public Typeface {
public:
    std::string_view source() const override { return "built-in"; }
    float advance(char32_t c) const override { return c == U' ' ? 0.33f : 0.55f; }
    float kerning(char32_t, char32_t) const override { return 0.0f; }
    float ascent() const override { return 0.8f; }
    float descent() const override { return 0.2f; }
    bool rasterise(char32_t, int, GlyphBitmap&) const override { return false; }
};

}  // namespace eng::text
