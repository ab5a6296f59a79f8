/*
 * Collects textured, optionally clipped parallelograms as triangles on the CPU and draws them in
 * one call. Each piece is turned into a four-cornered polygon, cut against the clip box and
 * appended to the vertex list; flush uploads that list, draws it with one texture and empties it.
 * Since depth testing is off, the order of calls decides what covers what. A GL context must be
 * current for construction, flush and destruction.
 */
#include "engine/window/ui_batch.h"

#include <algorithm>
#include <cstddef>

#include <epoxy/gl.h>

#include "engine/window/gl_program.h"

namespace eng::window {
namespace {

// Maps pixels to clip space: in a viewport 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
// Colour and mask are the same at every vertex of a piece, so interpolation leaves them unchanged.
constexpr const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec4 a_mask;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec4 v_colour;
out vec4 v_mask;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    v_mask = a_mask;
    gl_Position = vec4(a_position / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas holds premultiplied pixels; the vertex colour is straight. A radial mask keeps the
// sector [start, start + sweep] and smooths its two edges over a pixel (arc length at the
// fragment's radius).
constexpr const char* fragment_source = R"(#version 330 core
in vec2 v_uv;
in vec4 v_colour;
in vec4 v_mask;
uniform sampler2D u_atlas;
out vec4 o_colour;
const float tau = 6.28318530718;
void main() {
    vec4 c = texture(u_atlas, v_uv) * vec4(v_colour.rgb * v_colour.a, v_colour.a);
    if (v_mask.w != 0.0) {
        vec2 d = gl_FragCoord.xy - v_mask.xy;
        float r = length(d);
        float a = atan(d.y, d.x) - v_mask.z;
        if (v_mask.w < 0.0) a = -a;
        a = mod(a, tau);
        float sweep = min(abs(v_mask.w), tau);
        float cover = a <= sweep ? clamp(min(a, sweep - a) * r + 0.5, 0.0, 1.0)
                                 : clamp(0.5 - min(a - sweep, tau - a) * r, 0.0, 1.0);
        if (sweep >= tau) cover = 1.0;
        c *= cover;
    }
    o_colour = c;
}
)";

/// Cuts a convex polygon to the side of an axis-aligned line where `inside` holds.
template <class V, class Inside, class Cross>
void cut(const std::vector<V>& in, std::vector<V>& out, Inside inside, Cross cross) {
    // Walks the edges a to b, wrapping at the end. A corner that is inside is kept, and an edge
    // whose ends lie on different sides adds its crossing point, so the output keeps the winding
    // and a convex polygon gains at most one corner per cut.
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        const V& a = in[i];
        const V& b = in[(i + 1) % in.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) out.push_back(cross(a, b));
    }
}

}  // namespace

UiBatch::UiBatch() {
    program_ = gl::link_program("ui pass", vertex_source, fragment_source);
    viewport_uniform_ = glGetUniformLocation(program_, "u_viewport");
    texture_uniform_ = glGetUniformLocation(program_, "u_atlas");
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &vertex_buffer_);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    const auto attribute = [](GLuint index, GLint count, GLenum type, GLboolean normalise, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, type, normalise, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
    attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
    // Normalised, so the bytes 0 to 255 reach the shader as 0 to 1.
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, colour));
    attribute(3, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, mask));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

UiBatch::~UiBatch() {
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteVertexArrays(1, &vertex_array_);
    glDeleteProgram(program_);
}

void UiBatch::piece(const Parallelogram& shape, glm::vec2 local_min, glm::vec2 local_max, glm::vec2 uv_min,
                    glm::vec2 uv_max, glm::vec4 colour, const RadialMask& mask, const ClipBox* clip) {
    // Written as negated comparisons so that NaN is dropped along with empty areas and fully
    // transparent colours.
    if (!(local_max.x > local_min.x && local_max.y > local_min.y) || !(colour.w > 0.0f)) return;
    const glm::u8vec4 c(glm::round(glm::clamp(colour, 0.0f, 1.0f) * 255.0f));
    const glm::vec4 m{mask.centre, mask.start, mask.sweep};
    clipped_.clear();
    // Local y runs upwards but texture v runs downwards, so the lower corners take uv_max.y and
    // the upper ones uv_min.y.
    clipped_.push_back({shape.at(local_min), {uv_min.x, uv_max.y}, c, m});
    clipped_.push_back({shape.at({local_min.x, local_max.y}), uv_min, c, m});
    clipped_.push_back({shape.at(local_max), {uv_max.x, uv_min.y}, c, m});
    clipped_.push_back({shape.at({local_max.x, local_min.y}), uv_max, c, m});
    if (clip) {
        // Four cuts, one per side of the box, each working on the result of the one before. A
        // piece wholly outside ends up with no corners and adds nothing.
        for (int axis = 0; axis < 2; ++axis) {
            for (int side = 0; side < 2; ++side) {
                const float edge = side == 0 ? clip->min[axis] : clip->max[axis];
                const auto inside = [&](const Vertex& v) { return side == 0 ? v.position[axis] >= edge : v.position[axis] <= edge; };
                const auto cross = [&](const Vertex& a, const Vertex& b) {
                    // Called only for edges with ends on different sides, so the divisor is not 0.
                    // With the edge at 100, a at 80 and b at 120, t is 0.5.
                    const float t = (edge - a.position[axis]) / (b.position[axis] - a.position[axis]);
                    Vertex v = a;
                    v.position = glm::mix(a.position, b.position, t);
                    // Pins the point exactly to the edge, since the interpolation may round to
                    // slightly beside it.
                    v.position[axis] = edge;
                    v.uv = glm::mix(a.uv, b.uv, t);
                    return v;
                };
                cut(clipped_, swap_, inside, cross);
                clipped_.swap(swap_);
            }
        }
    }
    // A fan around the first corner, valid because the polygon is convex: 4 corners give 2
    // triangles, and the 8 possible after four cuts give 6. Fewer than 3 corners give none.
    for (std::size_t i = 2; i < clipped_.size(); ++i) {
        vertices_.push_back(clipped_[0]);
        vertices_.push_back(clipped_[i - 1]);
        vertices_.push_back(clipped_[i]);
    }
}

void UiBatch::flush(unsigned int texture, glm::vec2 viewport) {
    if (vertices_.empty()) return;
    // These settings are not restored afterwards, so a later pass has to set the depth, culling,
    // scissor and blend state it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The shader outputs premultiplied colour, so the source factor is one; using source alpha
    // would apply alpha twice.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(viewport_uniform_, viewport.x, viewport.y);
    glUniform1i(texture_uniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > buffer_capacity_) {
        // At least doubles, so a slowly growing batch seldom reallocates: 1000 bytes against a
        // capacity of 800 allocates 1600. The old contents are dropped, which is fine as the whole
        // batch is uploaded next.
        buffer_capacity_ = std::max(bytes, buffer_capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(buffer_capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    vertices_.clear();
}

}  // namespace eng::window
