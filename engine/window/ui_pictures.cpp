/*
 * Looks pictures up by a packed key and, on a miss, rasterises them into a reused buffer and
 * copies that into the atlas.
 */
#include "engine/window/ui_pictures.h"

#include "engine/ui/sprites.h"

namespace eng::window {

PictureCache::PictureCache(TextureAtlas& atlas, std::function<void()> before_clear)
    : atlas_(atlas), before_clear_(std::move(before_clear)) {}

template <class Add>
std::optional<AtlasRegion> PictureCache::store(Add add) {
    if (auto region = add()) return region;
    // Must come before the clear, because pieces already batched still refer to the old atlas
    // regions. A second failure below is final.
    before_clear_();
    atlas_.clear();
    glyphs_.clear();
    sprites_.clear();
    return add();
}

const PictureCache::Glyph& PictureCache::glyph(const text::Typeface& face, char32_t c, int pixels) {
    // Face id, size and character occupy separate bits, so keys stay distinct while the id fits in
    // 16 bits.
    const std::uint64_t key = (std::uint64_t(face.id()) << 48) ^ (std::uint64_t(pixels & 0xFFFF) << 32) ^ c;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    if (face.rasterise(c, pixels, bitmap_)) {
        if (auto region = store([&] { return atlas_.add_coverage(bitmap_.width, bitmap_.height, bitmap_.coverage.data()); })) {
            g.region = *region;
            g.size = {bitmap_.width, bitmap_.height};
            g.bearing = {bitmap_.left, bitmap_.top};
            g.drawn = true;
        }
    }
    // Blank glyphs are cached too, so a space is not rasterised again.
    return glyphs_[key] = g;
}

const AtlasRegion* PictureCache::sprite(int id, glm::ivec2 size) {
    const std::uint64_t key = (std::uint64_t(std::uint32_t(id)) << 40) ^ (std::uint64_t(size.x) << 20) ^ std::uint64_t(size.y);
    if (auto it = sprites_.find(key); it != sprites_.end()) return &it->second;
    ui::rasterise_sprite(id, size.x, size.y, pixels_);
    const auto region = store([&] { return atlas_.add(size.x, size.y, pixels_.data()); });
    if (!region) return nullptr;
    return &(sprites_[key] = *region);
}

}  // namespace eng::window
