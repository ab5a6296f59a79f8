#pragma once
/// A scalable font read from a TrueType or OpenType file through FreeType. Metrics are the
/// unhinted design metrics, so a text measures the same at every size (widths scale linearly);
/// glyphs are rasterised with light hinting at the exact pixel size asked for, so they are crisp
/// at every size. No FreeType type appears here.
#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/typeface.h"

namespace eng::text {

/// A font file that cannot be used; `what()` names the file and the reason.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FontFile final : public Typeface {
public:
    /// Reads a font file. Throws `FontError` naming the file when it is missing, unreadable or not
    /// a font.
    explicit FontFile(const std::filesystem::path& file);
    ~FontFile() override;

    std::string_view source() const override { return file_; }
    float advance(char32_t c) const override;
    float kerning(char32_t left, char32_t right) const override;
    float ascent() const override { return ascent_; }
    float descent() const override { return descent_; }
    bool rasterise(char32_t c, int pixels, GlyphBitmap& out) const override;

    /// Whether the font has a picture for the character (else its "missing" glyph is drawn).
    bool has_glyph(char32_t c) const;

private:
    struct Face;
    struct Glyph {
        unsigned index = 0;
        float advance = 0.0f;
    };
    const Glyph& glyph(char32_t c) const;

    std::string file_;
    std::unique_ptr<Face> face_;
    float ascent_ = 0.8f;
    float descent_ = 0.2f;
    bool kerned_ = false;
    // Looked up once per character: a table for ASCII, a map beyond.
    mutable std::array<Glyph, 128> ascii_{};
    mutable std::array<bool, 128> ascii_known_{};
    mutable std::unordered_map<char32_t, Glyph> others_;
    // Kerning of ASCII pairs, looked up once (NaN: not yet).
    mutable std::vector<float> ascii_kerning_;
};

}  // namespace eng::text
