#include "engine/window/builtin_face.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

namespace eng::window {

BuiltinFace::BuiltinFace() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    atlas->GetTexDataAsAlpha8(&pixels, &width_, &height_);
    alpha_.assign(pixels, pixels + std::size_t(width_) * std::size_t(height_));
    const ImFont* font = atlas->Fonts.empty() ? nullptr : atlas->Fonts[0];
    // Without a usable font the glyphs stay empty: advances are 0, rasterise returns false, and
    // the default ascent and descent remain.
    if (!font || font->FontSize <= 0.0f) return;
    const float em = font->FontSize;
    ascent_ = font->Ascent / em;
    // The library gives the descent as a negative number; here it is stored as a positive
    // distance.
    descent_ = -font->Descent / em;
    for (char32_t c = 32; c < 127; ++c) {
        const ImFontGlyph* g = font->FindGlyphNoFallback(ImWchar(c));
        if (!g) continue;
        Glyph& out = glyphs_[c];
        out.advance = g->AdvanceX / em;
        out.min = glm::vec2(g->X0, g->Y0) / em;
        out.max = glm::vec2(g->X1, g->Y1) / em;
        // Texture coordinates become whole texel indices. Rounding rather than truncating keeps a
        // product such as 127.9999 at 128.
        out.texel_min = glm::ivec2(std::lround(g->U0 * float(width_)), std::lround(g->V0 * float(height_)));
        out.texel_max = glm::ivec2(std::lround(g->U1 * float(width_)), std::lround(g->V1 * float(height_)));
        out.visible = g->Visible && out.texel_max.x > out.texel_min.x && out.texel_max.y > out.texel_min.y;
    }
}

const BuiltinFace::Glyph& BuiltinFace::glyph(char32_t c) const {
    // A space has an advance but no visible box, so it counts as present. Characters that were not
    // loaded, and codes from 128 up, resolve to '?'.
    if (c < 128 && (glyphs_[c].advance > 0.0f || glyphs_[c].visible)) return glyphs_[c];
    return glyphs_['?'];
}

float BuiltinFace::advance(char32_t c) const { return glyph(c).advance; }

bool BuiltinFace::rasterise(char32_t c, int pixels, text::GlyphBitmap& out) const {
    const Glyph& g = glyph(c);
    // Returns before touching out, so a blank glyph leaves the caller's bitmap as it was.
    if (!g.visible || pixels <= 0) return false;
    const float px = float(pixels);
    out.left = int(std::floor(g.min.x * px));
    // Height of the bitmap's top above the baseline: ascent 0.8 and min.y 0.2 at 20 pixels give 16
    // - 4 = 12.
    out.top = int(std::lround(ascent_ * px - g.min.y * px));
    // The box widens outward to whole pixels: 1.2 to 11.4 becomes left 1 and width 11. The minimum
    // of 1 keeps tiny sizes from giving an empty bitmap.
    out.width = std::max(1, int(std::ceil(g.max.x * px)) - out.left);
    out.height = std::max(1, int(std::lround((g.max.y - g.min.y) * px)));
    out.coverage.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    // Bilinear resampling of the glyph's texels onto the pixels asked for.
    const glm::vec2 src_size(g.texel_max - g.texel_min);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Pixel centres map to texel centres, hence the half steps. With 8 texels over 16
            // pixels, x = 3 lands at 1.25: three quarters of texel 1 and one quarter of texel 2.
            const glm::vec2 s = (glm::vec2(x, y) + 0.5f) / glm::vec2(out.width, out.height) * src_size - 0.5f;
            const glm::ivec2 i0 = glm::ivec2(glm::floor(s));
            const glm::vec2 f = s - glm::floor(s);
            float v = 0.0f;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // Clamped inside the glyph's own box before the atlas offset is added, so edge
                    // pixels repeat the border texel instead of picking up a neighbouring glyph.
                    const glm::ivec2 t = glm::clamp(i0 + glm::ivec2(dx, dy), glm::ivec2(0), glm::ivec2(src_size) - 1) + g.texel_min;
                    const float w = (dx ? f.x : 1.0f - f.x) * (dy ? f.y : 1.0f - f.y);
                    v += w * float(alpha_[std::size_t(t.y) * std::size_t(width_) + std::size_t(t.x)]);
                }
            out.coverage[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] = static_cast<unsigned char>(std::lround(v));
        }
    }
    return true;
}

}  // namespace eng::window
