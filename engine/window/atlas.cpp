/*
 * Packs pictures into one square GL texture, left to right on shelves that stack along y. add asks
 * reserve for a place, uploads the pixels there and returns texture coordinates; add_coverage
 * expands its input to RGBA and goes through add. The pen and the current shelf's height are the
 * whole packing state. The GL context must be current for construction, uploads and destruction.
 */
#include "engine/window/atlas.h"

#include <algorithm>

#include <epoxy/gl.h>

namespace eng::window {
namespace {
constexpr int padding = 1;   // empty texels around every region, so filtering never bleeds
constexpr int white_side = 4;
}  // namespace

TextureAtlas::TextureAtlas() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    const std::vector<std::uint8_t> empty(std::size_t(size) * size * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, empty.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const std::vector<std::uint8_t> white(white_side * white_side * 4, 255);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, white_side, white_side, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The centre of the 4-texel block is texel 2, so the coordinate is 2 / 2048; linear filtering
    // there reads only white.
    white_ = glm::vec2(white_side * 0.5f / size);
    clear();
    // The clear() above set up the pen and counted itself, so the count starts over.
    clears_ = 0;
}

TextureAtlas::~TextureAtlas() { glDeleteTextures(1, &texture_); }

void TextureAtlas::clear() {
    // Packing restarts to the right of the white block, at x = 5 on a shelf already 5 high. Texels
    // are not erased, but later uploads overwrite them, so anything using old regions must be
    // drawn first.
    pen_ = {white_side + padding, 0};
    shelf_height_ = white_side + padding;
    ++clears_;
}

std::optional<glm::ivec2> TextureAtlas::reserve(int width, int height) {
    // Padding counts towards the limit, so the largest side that fits is 2047.
    const int w = width + padding, h = height + padding;
    if (w > size || h > size) return std::nullopt;
    if (pen_.x + w > size) {
        // With the pen at x = 2000, a picture 60 wide needs 2061 texels and opens a new shelf. The
        // pen stays there even if the height check below fails, so a shorter picture may still
        // fit.
        pen_ = {0, pen_.y + shelf_height_};
        shelf_height_ = 0;
    }
    if (pen_.y + h > size) return std::nullopt;
    const glm::ivec2 at = pen_;
    pen_.x += w;
    shelf_height_ = std::max(shelf_height_, h);
    return at;
}

std::optional<AtlasRegion> TextureAtlas::add(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const auto at = reserve(width, height);
    if (!at) return std::nullopt;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, at->x, at->y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Rows were given top-down and stored from texel row at->y upward: v grows downward here.
    return AtlasRegion{glm::vec2(*at) / float(size), glm::vec2(*at + glm::ivec2(width, height)) / float(size)};
}

std::optional<AtlasRegion> TextureAtlas::add_coverage(int width, int height, const std::uint8_t* coverage) {
    // Negative sizes become 0 before the unsigned conversion, and add then refuses them. Coverage
    // 128 is stored as 128 in all four channels, which is half-covered white in premultiplied
    // form.
    scratch_.resize(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4);
    for (std::size_t i = 0; i * 4 < scratch_.size(); ++i)
        std::fill_n(scratch_.begin() + std::ptrdiff_t(i * 4), 4, coverage[i]);
    return add(width, height, scratch_.data());
}

}  // namespace eng::window
