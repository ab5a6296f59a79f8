#pragma once
/// Private to the window back end: the 2D pass everything over the scene is drawn with. Pieces
/// are parallelograms textured from the atlas, clipped on the CPU to an optional screen
/// rectangle, collected in call order and drawn in one call per flush. A piece may carry a radial
/// mask (a sector around a centre, with a smoothed edge) evaluated per pixel. Positions are screen
/// pixels from the bottom-left; colours straight RGBA, premultiplied in the shader.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace eng::window {

/// A parallelogram on the screen: local (u, v) in [0, 1]² goes to origin + x_axis·u + y_axis·v.
struct Parallelogram {
    glm::vec2 origin{0.0f};
    glm::vec2 x_axis{1.0f, 0.0f};
    glm::vec2 y_axis{0.0f, 1.0f};
    glm::vec2 at(glm::vec2 local) const { return origin + x_axis * local.x + y_axis * local.y; }
};

/// A sector that is kept: from `start` (radians, counter-clockwise from +x) over `sweep`
/// (negative: clockwise) around `centre` (screen pixels). A sweep of 0 keeps everything.
struct RadialMask {
    glm::vec2 centre{0.0f};
    float start = 0.0f;
    float sweep = 0.0f;
};

/// A screen rectangle pieces are cut to (min and max corners).
struct ClipBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

class UiBatch {
public:
    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    /// Adds the part [local_min, local_max] of `shape`, showing the texture region whose corners
    /// `uv_min` (top-left in the texture) and `uv_max` (bottom-right) are.
    void piece(const Parallelogram& shape, glm::vec2 local_min, glm::vec2 local_max, glm::vec2 uv_min,
               glm::vec2 uv_max, glm::vec4 colour, const RadialMask& mask = {}, const ClipBox* clip = nullptr);

    /// Draws what was added with `texture` onto the bound framebuffer of `viewport` pixels, and
    /// empties the batch.
    void flush(unsigned int texture, glm::vec2 viewport);

    /// Triangles waiting to be drawn.
    std::size_t triangles() const { return vertices_.size() / 3; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::u8vec4 colour;
        glm::vec4 mask;
    };
    std::vector<Vertex> vertices_;
    std::vector<Vertex> clipped_, swap_;
    unsigned int program_ = 0, vertex_array_ = 0, vertex_buffer_ = 0;
    int viewport_uniform_ = -1, texture_uniform_ = -1;
    std::size_t buffer_capacity_ = 0;
};

}  // namespace eng::window
