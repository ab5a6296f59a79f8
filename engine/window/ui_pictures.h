#pragma once
/// Private to the window back end: glyphs and sprites rasterised at the pixel size they are drawn
/// at and kept in the atlas, keyed by (face, character, size) and (sprite, width, height). When the
/// atlas is full, `before_clear` runs (the owner draws what is batched), the atlas and both caches
/// are emptied, and the picture is stored again. A returned entry is valid until the next call.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/text/typeface.h"
#include "engine/window/atlas.h"

namespace eng::window {

class PictureCache {
public:
    /// A glyph in the atlas (`drawn` false for blank characters such as a space).
    struct Glyph {
        AtlasRegion region;
        glm::ivec2 size{0};
        /// Pixels from the pen to the left edge, and from the baseline up to the top edge.
        glm::ivec2 bearing{0};
        bool drawn = false;
    };

    PictureCache(TextureAtlas& atlas, std::function<void()> before_clear);

    const Glyph& glyph(const text::Typeface& face, char32_t c, int pixels);
    /// Built-in sprite `id` at `size` pixels; null when it cannot be stored.
    const AtlasRegion* sprite(int id, glm::ivec2 size);

private:
    template <class Add>
    std::optional<AtlasRegion> store(Add add);

    TextureAtlas& atlas_;
    std::function<void()> before_clear_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, AtlasRegion> sprites_;
    text::GlyphBitmap bitmap_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng::window
