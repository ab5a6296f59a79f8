#pragma once
/// Private to the window back end: one RGBA8 texture that glyphs and sprites are packed into, row
/// by row (shelves), with a white block for plain fills. Pixels are premultiplied. When it is full
/// the owner draws what it has, clears it and starts again; nothing is ever evicted one by one.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace eng::window {

/// A region of the atlas in texture coordinates (0..1), covering whole texels.
struct AtlasRegion {
    glm::vec2 uv_min{0.0f};
    glm::vec2 uv_max{0.0f};
};

class TextureAtlas {
public:
    /// Side of the square texture in texels.
    static constexpr int size = 2048;

    TextureAtlas();
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    /// Stores `width` × `height` premultiplied RGBA8 pixels (rows top-down); nothing when full
    /// (or when the picture is larger than the atlas).
    std::optional<AtlasRegion> add(int width, int height, const std::uint8_t* rgba);
    /// The same for coverage values, stored as premultiplied white.
    std::optional<AtlasRegion> add_coverage(int width, int height, const std::uint8_t* coverage);
    /// Forgets every region (the white block stays).
    void clear();

    /// The centre of the white block: plain fills sample it.
    glm::vec2 white_uv() const { return white_; }
    /// The GL texture name.
    unsigned int texture() const { return texture_; }
    /// How many times it filled up and was cleared.
    int clears() const { return clears_; }

private:
    std::optional<glm::ivec2> reserve(int width, int height);

    unsigned int texture_ = 0;
    glm::ivec2 pen_{0};
    int shelf_height_ = 0;
    glm::vec2 white_{0.0f};
    int clears_ = 0;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace eng::window
