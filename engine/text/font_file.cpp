/*
 * Opens a scalable font through FreeType and answers for its advances, kerning and coverage
 * bitmaps. The constructor checks the file and derives the line metrics; later queries turn
 * characters into glyph indices through one cache, and kerning keeps a second one for ASCII pairs.
 * Metrics are read in font units and divided by the units per em, so the pixel size that
 * rasterising sets on the face does not affect them. The const methods write to the caches and the
 * face without a lock, so one object must not be used from two threads at once.
 */
#include "engine/text/font_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>
#include <system_error>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace eng::text {

struct FontFile::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixels = 0;  // the size last set on the face
    // The face goes before the library it was made from. Either may be null when the constructor
    // throws half way.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFile::FontFile(const std::filesystem::path& file) : file_(file.string()), face_(std::make_unique<Face>()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw FontError("font file '" + file_ + "' " + (std::filesystem::exists(file, ec) ? "is not a file" : "does not exist"));
    if (!std::ifstream(file, std::ios::binary)) throw FontError("font file '" + file_ + "' cannot be opened");
    if (FT_Init_FreeType(&face_->library) != 0) throw FontError("font file '" + file_ + "': FreeType does not start");
    if (const FT_Error e = FT_New_Face(face_->library, file_.c_str(), 0, &face_->face); e != 0) {
        face_->face = nullptr;
        throw FontError("font file '" + file_ + "' is not a font FreeType can read (error " + std::to_string(e) + ")");
    }
    FT_Face f = face_->face;
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0)
        throw FontError("font file '" + file_ + "' holds no scalable outlines");
    const float em = static_cast<float>(f->units_per_EM);
    ascent_ = std::max(0.0f, static_cast<float>(f->ascender) / em);
    // FreeType gives depths below the baseline as negative: -250 at 1000 units per em becomes
    // 0.25.
    descent_ = std::max(0.0f, -static_cast<float>(f->descender) / em);
    if (ascent_ + descent_ <= 0.0f) ascent_ = 0.8f, descent_ = 0.2f;
    kerned_ = FT_HAS_KERNING(f);
    // Zero is a valid kerning, so it could not mark a pair as not looked up.
    if (kerned_) ascii_kerning_.assign(128 * 128, std::numeric_limits<float>::quiet_NaN());
}

FontFile::~FontFile() = default;

const FontFile::Glyph& FontFile::glyph(char32_t c) const {
    Glyph* slot = nullptr;
    if (c < 128) {
        slot = &ascii_[c];
        if (ascii_known_[c]) return *slot;
        // Marked before the lookup: if FreeType gives no advance, the glyph keeps 0 and is not
        // asked for again.
        ascii_known_[c] = true;
    } else {
        auto [it, fresh] = others_.try_emplace(c);
        if (!fresh) return it->second;
        slot = &it->second;
    }
    FT_Face f = face_->face;
    slot->index = FT_Get_Char_Index(f, c);
    FT_Fixed units = 0;
    if (FT_Get_Advance(f, slot->index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &units) == 0)
        slot->advance = static_cast<float>(units) / static_cast<float>(f->units_per_EM);
    return *slot;
}

float FontFile::advance(char32_t c) const { return glyph(c).advance; }

bool FontFile::has_glyph(char32_t c) const { return glyph(c).index != 0; }

float FontFile::kerning(char32_t left, char32_t right) const {
    if (!kerned_) return 0.0f;
    // One row per left character: 'A' (65) before 'V' (86) is entry 65 * 128 + 86 = 8406.
    float* cached = left < 128 && right < 128 ? &ascii_kerning_[left * 128 + right] : nullptr;
    if (cached && !std::isnan(*cached)) return *cached;
    FT_Vector k{0, 0};
    float value = 0.0f;
    if (FT_Get_Kerning(face_->face, glyph(left).index, glyph(right).index, FT_KERNING_UNSCALED, &k) == 0)
        value = static_cast<float>(k.x) / static_cast<float>(face_->face->units_per_EM);
    if (cached) *cached = value;
    return value;
}

bool FontFile::rasterise(char32_t c, int pixels, GlyphBitmap& out) const {
    out.width = out.height = out.left = out.top = 0;
    out.coverage.clear();
    if (pixels <= 0) return false;
    FT_Face f = face_->face;
    if (face_->pixels != pixels) {
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
        // Recorded only after success, so a refused size is tried again on the next call.
        face_->pixels = pixels;
    }
    if (FT_Load_Glyph(f, glyph(c).index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    const FT_Bitmap& bm = f->glyph->bitmap;
    // A space ends here: it loads, but has no pixels.
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // FreeType's rows may be padded, so the source moves by pitch while the output is packed
        // at its width.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        std::copy(src, src + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
    }
    return true;
}

}  // namespace eng::text
