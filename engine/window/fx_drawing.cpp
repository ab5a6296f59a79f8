/*
 * Gathers a world's visible lines and live particles into CPU arrays, then uploads and draws them
 * in two passes, lines before particles. Each pass puts all its geometry into one shared buffer
 * and keeps a list of ranges, one per line or particle system, with the settings that go into
 * uniforms or blend state. `draw` runs the whole sequence: it collects, makes the GL objects if
 * needed, sets the common state, runs both passes and restores what it changed for the next
 * renderer. The arrays live in `Impl` and are refilled by each call.
 */
#include "engine/window/fx_drawing.h"

#include <algorithm>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/world.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/window/fx_shaders.h"
#include "engine/window/gl_program.h"

namespace eng::window {
namespace {

// One line's range in the shared index array, counted in indices and not bytes, with its pattern
// settings.
struct LineDraw {
    std::size_t first_index = 0;
    std::size_t index_count = 0;
    int pattern = 0;
    float dash = 1.0f, gap = 0.0f, offset = 0.0f;
};

// One system's range in `quads`; `depth` is its distance along the view direction and serves only
// to order the draws.
struct ParticleDraw {
    std::size_t first = 0;
    std::size_t count = 0;
    int sprite = 0;
    fx::ParticleBlend blend = fx::ParticleBlend::alpha;
    float depth = 0.0f;
};

void use_blend(fx::ParticleBlend blend) {
    if (blend == fx::ParticleBlend::additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace

struct FxDrawer::Impl {
    // GL objects, made on the first draw.
    GLuint line_program = 0, particle_program = 0;
    GLint line_view_projection = -1, line_pattern = -1, line_dash = -1, line_gap = -1, line_offset = -1;
    GLint particle_view_projection = -1, particle_right = -1, particle_up = -1, particle_sprite = -1;
    GLuint line_vao = 0, line_vbo = 0, line_ibo = 0;
    GLuint quad_vao = 0, corner_vbo = 0, instance_vbo = 0;

    // Kept between frames so drawing allocates nothing once they are big enough.
    std::vector<fx::LineRenderer*> lines;
    // Scratch space lent to `build_mesh` for each line in turn.
    std::vector<glm::vec3> points;
    fx::LineMesh mesh;
    std::vector<LineDraw> line_draws;
    std::vector<fx::ParticleQuad> quads;
    std::vector<ParticleDraw> particle_draws;
    std::size_t lines_drawn = 0, particles_drawn = 0;

    // With no line program no GL object was ever made, so a drawer that never drew makes no GL
    // calls here. Otherwise the GL context must still be current.
    ~Impl() {
        if (line_program == 0) return;
        glDeleteProgram(line_program);
        glDeleteProgram(particle_program);
        const GLuint arrays[] = {line_vao, quad_vao};
        glDeleteVertexArrays(2, arrays);
        const GLuint buffers[] = {line_vbo, line_ibo, corner_vbo, instance_vbo};
        glDeleteBuffers(4, buffers);
    }

    void make_gl();
    void collect(World& world, const Camera& camera);
    void draw_lines(const glm::mat4& view_projection);
    void draw_particles(const glm::mat4& view_projection, const Camera& camera);
};

// Links both programs, looks up their uniforms and records the vertex layouts. Attribute numbers
// must match the `layout(location)` values in the shaders.
void FxDrawer::Impl::make_gl() {
    line_program = gl::link_program("effects (lines)", fx_shaders::line_vertex, fx_shaders::line_fragment);
    particle_program = gl::link_program("effects (particles)", fx_shaders::particle_vertex, fx_shaders::particle_fragment);
    line_view_projection = glGetUniformLocation(line_program, "u_view_projection");
    line_pattern = glGetUniformLocation(line_program, "u_pattern");
    line_dash = glGetUniformLocation(line_program, "u_dash");
    line_gap = glGetUniformLocation(line_program, "u_gap");
    line_offset = glGetUniformLocation(line_program, "u_offset");
    particle_view_projection = glGetUniformLocation(particle_program, "u_view_projection");
    particle_right = glGetUniformLocation(particle_program, "u_right");
    particle_up = glGetUniformLocation(particle_program, "u_up");
    particle_sprite = glGetUniformLocation(particle_program, "u_sprite");

    glGenVertexArrays(1, &line_vao);
    glGenBuffers(1, &line_vbo);
    glGenBuffers(1, &line_ibo);
    glBindVertexArray(line_vao);
    glBindBuffer(GL_ARRAY_BUFFER, line_vbo);
    // The vertex array remembers this index buffer, so `draw_lines` gets it back just by binding
    // `line_vao`.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, line_ibo);
    constexpr GLsizei stride = sizeof(fx::LineVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(fx::LineVertex, position)));
    glEnableVertexAttribArray(1);
    // Reads four floats starting at `along`, which the shader takes as along, across, half width
    // and solid; those fields must stay adjacent in `LineVertex`.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(fx::LineVertex, along)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(fx::LineVertex, colour)));

    glGenVertexArrays(1, &quad_vao);
    glGenBuffers(1, &corner_vbo);
    glGenBuffers(1, &instance_vbo);
    glBindVertexArray(quad_vao);
    // Corners in triangle-strip order: lower left, lower right, upper left, upper right. The
    // per-particle attributes 1 to 3 are set up in `draw_particles`, since their offsets change
    // with each system.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, corner_vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

// Refills the arrays without touching GL. They are cleared before the system lookup, so a world
// without effects draws nothing instead of repeating the last frame.
void FxDrawer::Impl::collect(World& world, const Camera& camera) {
    mesh.clear();
    line_draws.clear();
    quads.clear();
    particle_draws.clear();
    const fx::FxSystem* fx = world.find_system<fx::FxSystem>();
    if (!fx) return;

    for (const fx::LineRenderer* line : fx->lines()) {
        if (!line->is_visible()) continue;
        const std::size_t first = mesh.indices.size();
        line->build_mesh(camera.position, points, mesh);
        // `build_mesh` appends to the shared mesh; a line that added no indices gets no draw and
        // is not counted.
        if (mesh.indices.size() == first) continue;
        const fx::LineStyle& s = line->style;
        // The pattern's enum value goes to the shader as a number, so its order must match the one
        // there. The lower limits keep the period above zero, because the shader computes `mod(x,
        // dash + gap)`: a dash and gap of 0 become a period of 0.001.
        line_draws.push_back({first, mesh.indices.size() - first, static_cast<int>(s.pattern),
                              std::max(s.dash_length, 1e-3f), std::max(s.gap_length, 0.0f), line->pattern_offset()});
    }

    const glm::vec3 forward = camera_forward(camera);
    for (const fx::ParticleSystem* ps : fx->particle_systems()) {
        if (ps->particle_count() == 0) continue;
        const std::size_t first = quads.size();
        ps->append_quads(quads);
        const auto depth_of = [&](const fx::ParticleQuad& q) { return glm::dot(q.position - camera.position, forward); };
        // Alpha blending depends on order, so these quads are sorted farthest first, and only
        // within this system's own range. Additive quads just sum up and need no sorting.
        if (ps->renderer.blend == fx::ParticleBlend::alpha)
            std::sort(quads.begin() + static_cast<std::ptrdiff_t>(first), quads.end(),
                      [&](const fx::ParticleQuad& a, const fx::ParticleQuad& b) { return depth_of(a) > depth_of(b); });
        particle_draws.push_back({first, quads.size() - first, static_cast<int>(ps->renderer.sprite), ps->renderer.blend,
                                  glm::dot(ps->transform().position() - camera.position, forward)});
    }
    // Only the ranges are reordered; the quads stay put because each range carries its own
    // `first`. Systems at equal depth keep the order they were collected in, so they do not swap
    // from frame to frame.
    std::sort(particle_draws.begin(), particle_draws.end(), [](const ParticleDraw& a, const ParticleDraw& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.first < b.first;
    });
}

// Uploads the whole mesh once, then issues one draw per line because the pattern uniforms differ.
void FxDrawer::Impl::draw_lines(const glm::mat4& view_projection) {
    if (line_draws.empty()) return;
    glUseProgram(line_program);
    glUniformMatrix4fv(line_view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
    glBindVertexArray(line_vao);
    // The array buffer binding is not part of the vertex array, so it has to be bound again for
    // the upload.
    glBindBuffer(GL_ARRAY_BUFFER, line_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(fx::LineVertex)), mesh.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STREAM_DRAW);
    use_blend(fx::ParticleBlend::alpha);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the ribbons towards the eye in depth only; their place on the screen
    // does not move.
    glPolygonOffset(-1.0f, -4.0f);
    for (const LineDraw& d : line_draws) {
        glUniform1i(line_pattern, d.pattern);
        glUniform1f(line_dash, d.dash);
        glUniform1f(line_gap, d.gap);
        glUniform1f(line_offset, d.offset);
        // The offset is in bytes: a line starting at index 90 begins at byte 360.
        glDrawElements(GL_TRIANGLES, GLsizei(d.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(d.first_index * sizeof(std::uint32_t)));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void FxDrawer::Impl::draw_particles(const glm::mat4& view_projection, const Camera& camera) {
    if (particle_draws.empty()) return;
    glUseProgram(particle_program);
    glUniformMatrix4fv(particle_view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
    // The shader spreads each quad along the camera's right and up vectors, which is what turns it
    // to face the viewer.
    glUniform3fv(particle_right, 1, glm::value_ptr(camera_right(camera)));
    glUniform3fv(particle_up, 1, glm::value_ptr(camera_up(camera)));
    glBindVertexArray(quad_vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(fx::ParticleQuad)), quads.data(), GL_STREAM_DRAW);
    constexpr GLsizei stride = sizeof(fx::ParticleQuad);
    for (GLuint a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        // Divisor 1 advances these attributes once per particle, while the corner in attribute 0
        // advances per vertex.
        glVertexAttribDivisor(a, 1);
    }
    for (const ParticleDraw& d : particle_draws) {
        // No base instance in GL 3.3: point the instance attributes at this system's quads.
        const std::size_t at = d.first * sizeof(fx::ParticleQuad);
        // The pointer call captures the bound array buffer, so `instance_vbo` must still be bound
        // here. It reads four floats from `position`, so the size must directly follow the
        // position in `ParticleQuad`.
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at + offsetof(fx::ParticleQuad, position)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at + offsetof(fx::ParticleQuad, colour)));
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at + offsetof(fx::ParticleQuad, rotation)));
        glUniform1i(particle_sprite, d.sprite);
        use_blend(d.blend);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(d.count));
    }
}

FxDrawer::FxDrawer() : impl_(std::make_unique<Impl>()) {}
FxDrawer::~FxDrawer() = default;

std::size_t FxDrawer::lines_drawn() const { return impl_->lines_drawn; }
std::size_t FxDrawer::particles_drawn() const { return impl_->particles_drawn; }

// The counts are stored before the early return, so a frame without effects reports zero.
void FxDrawer::draw(World& world, const Camera& camera, Viewport viewport) {
    Impl& m = *impl_;
    m.collect(world, camera);
    m.lines_drawn = m.line_draws.size();
    m.particles_drawn = m.quads.size();
    if (m.line_draws.empty() && m.particle_draws.empty()) return;
    // Reached only when there is something to draw, so a world without effects never compiles the
    // shaders.
    if (m.line_program == 0) m.make_gl();

    const glm::mat4 view_projection = projection_matrix(camera, aspect_ratio(viewport)) * view_matrix(camera);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Effects blend over each other, so none may hide a later one through the depth buffer.
    glDepthMask(GL_FALSE);
    // Ribbons and quads are drawn whichever way their triangles wind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    m.draw_lines(view_projection);
    m.draw_particles(view_projection, camera);
    // Leave the state as the shape renderer's frames expect it.
    use_blend(fx::ParticleBlend::alpha);
    // A depth clear also obeys this mask, so leaving it off would keep old depth values in the
    // next frame.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace eng::window
