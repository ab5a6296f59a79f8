/*
 * Draws lit meshes and shadows into the window's frame target with one shader program. begin_frame
 * sets the drawing state and uploads the camera and light, each mesh draw then adds its own
 * matrices, blend weights and part colours, and end_frame unbinds what was used. Meshes are
 * uploaded on their first draw, so that draw costs more than later ones.
 */
#include "engine/window/renderer.h"

#include <cmath>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/mesh/mesh.h"
#include "engine/window/error.h"
#include "engine/window/frame_target.h"
#include "engine/window/gl_program.h"
#include "engine/window/gpu_meshes.h"
#include "engine/window/shadow_pass.h"
#include "engine/window/window.h"

namespace eng::window {
namespace {

// Blend offsets move only the position; the normal is that of the unblended mesh.
constexpr const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_blend0;
layout(location = 3) in vec3 a_blend1;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
uniform vec2 u_blend;
out vec3 v_normal;
void main() {
    vec3 position = a_position + a_blend0 * u_blend.x + a_blend1 * u_blend.y;
    v_normal = u_normal_matrix * a_normal;
    gl_Position = u_view_projection * u_model * vec4(position, 1.0);
}
)";

// Mirrors render::lit_colour().
constexpr const char* fragment_source = R"(#version 330 core
in vec3 v_normal;
uniform vec4 u_colour;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
out vec4 o_colour;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_light_direction), 0.0);
    vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
    vec3 lit = u_colour.rgb * (ambient + u_light_colour * diffuse);
    o_colour = vec4(clamp(lit, 0.0, 1.0), u_colour.a);
}
)";

}  // namespace

// Owns the program, the uploaded meshes and the shadow pass. Its destructor makes OpenGL calls, so
// the context must still be current when the renderer is destroyed. A location of -1 is one OpenGL
// ignores when a uniform is set.
struct Renderer::Gpu {
    GLuint program = 0;
    GLint model = -1;
    GLint view_projection = -1;
    GLint normal_matrix = -1;
    GLint blend = -1;
    GLint colour = -1;
    GLint light_direction = -1;
    GLint light_colour = -1;
    GLint sky_ambient = -1;
    GLint ground_ambient = -1;
    GpuMeshes meshes;
    ShadowPass shadows;

    ~Gpu() { glDeleteProgram(program); }
};

// Applies size first, then rotation, then position, so the size acts along the object's own axes.
// The rotation is normalised because a quaternion of another length would not give a pure
// rotation.
glm::mat4 model_matrix(glm::vec3 position, glm::quat rotation, glm::vec3 size) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation)) *
           glm::scale(glm::mat4(1.0f), size);
}

Renderer::Renderer(Window& window) : window_(window), gpu_(std::make_unique<Gpu>()) {
    gpu_->program = gl::link_program("mesh", vertex_source, fragment_source);
    const auto uniform = [this](const char* name) { return glGetUniformLocation(gpu_->program, name); };
    gpu_->model = uniform("u_model");
    gpu_->view_projection = uniform("u_view_projection");
    gpu_->normal_matrix = uniform("u_normal_matrix");
    gpu_->blend = uniform("u_blend");
    gpu_->colour = uniform("u_colour");
    gpu_->light_direction = uniform("u_light_direction");
    gpu_->light_colour = uniform("u_light_colour");
    gpu_->sky_ambient = uniform("u_sky_ambient");
    gpu_->ground_ambient = uniform("u_ground_ambient");
    // Meshes without blend shapes leave attributes 2 and 3 off: they read these zeros.
    glVertexAttrib3f(2, 0.0f, 0.0f, 0.0f);
    // These current values belong to the context and not to a vertex array, so setting them once
    // serves all meshes as long as nothing else changes them.
    glVertexAttrib3f(3, 0.0f, 0.0f, 0.0f);
}

// Defined here because destroying the unique_ptr needs the complete Gpu type.
Renderer::~Renderer() = default;

std::size_t Renderer::uploaded_meshes() const {
    return gpu_->meshes.size();
}

void Renderer::require_frame(const char* call) const {
    if (!in_frame_) throw Error(fmt::format("renderer: {} outside begin_frame/end_frame", call));
}

void Renderer::begin_frame(glm::vec4 clear_colour, const Camera& camera) {
    if (in_frame_) throw Error("renderer: begin_frame called twice without end_frame");
    FrameTarget& target = window_.frame_target();
    target.resize(window_.drawable_size());
    target.bind();
    camera_ = camera;
    viewport_ = {float(target.size().x), float(target.size().y)};

    glClearColor(clear_colour.x, clear_colour.y, clear_colour.z, clear_colour.w);
    glClearDepth(1.0);
    // Clearing depth obeys the depth mask, so writes must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Left-handed world: outward faces appear clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: 0.5 drawn over 0.5 gives 0.5
    // + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);

    // The view matrix acts first, then the projection. The product is kept for draw_shadows, which
    // must use the same camera as the meshes.
    view_projection_ = projection_matrix(camera, aspect_ratio(viewport_)) * view_matrix(camera);
    // Uniforms stay with their program: the frame's camera and light are set once.
    glUseProgram(gpu_->program);
    glUniformMatrix4fv(gpu_->view_projection, 1, GL_FALSE, glm::value_ptr(view_projection_));
    glUniform3fv(gpu_->light_direction, 1, glm::value_ptr(glm::normalize(lighting_.direction)));
    glUniform3fv(gpu_->light_colour, 1, glm::value_ptr(lighting_.colour));
    glUniform3fv(gpu_->sky_ambient, 1, glm::value_ptr(lighting_.sky_ambient));
    glUniform3fv(gpu_->ground_ambient, 1, glm::value_ptr(lighting_.ground_ambient));
    // Set last, so an exception above leaves the renderer outside a frame.
    in_frame_ = true;
}

void Renderer::draw(Shape shape, const glm::mat4& model, glm::vec4 rgba) {
    if (!in_frame_)
        throw Error(fmt::format("renderer: draw of a {} outside begin_frame/end_frame", shape_name(shape)));
    if (std::size_t(shape) >= std::size(all_shapes))
        throw Error(fmt::format("renderer: no shape with number {}", int(shape)));
    // The single colour replaces that of part 0; further parts would keep their own.
    draw_mesh(shape_mesh(shape), model, std::span<const glm::vec4>(&rgba, 1));
}

void Renderer::draw_mesh(const mesh::Mesh& mesh, const glm::mat4& model,
                         std::span<const glm::vec4> part_colours, glm::vec2 blend) {
    require_frame("draw_mesh");
    // Fetched before the vertex array is bound below, since a first use uploads the mesh.
    const GpuMesh& gpu = gpu_->meshes.get(mesh);
    // Bound again for each mesh because other drawing in the frame, such as the shadows, may have
    // switched programs.
    glUseProgram(gpu_->program);
    // Normals follow the inverse transpose; a flattened model (zero scale) keeps its own axes.
    const glm::mat3 linear(model);
    // A scale of (2, 1, 1) gives normals the factors (0.5, 1, 1), which keeps them at right angles
    // to the stretched surface. The fragment shader restores their length. The determinant test
    // avoids inverting a singular matrix.
    const glm::mat3 normal_matrix =
        std::fabs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    glUniformMatrix4fv(gpu_->model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(gpu_->normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform2fv(gpu_->blend, 1, glm::value_ptr(mesh.blend_shapes.empty() ? glm::vec2(0.0f) : blend));
    // A mirroring model turns every triangle's winding over.
    glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(gpu.vertex_array);
    for (std::size_t i = 0; i < mesh.parts.size(); ++i) {
        const mesh::Part& part = mesh.parts[i];
        const glm::vec4 rgba = i < part_colours.size() ? part_colours[i] : part.colour;
        // A fully transparent part is skipped because drawing it would still write depth and hide
        // what lies behind it.
        if (rgba.w <= 0.0f || part.index_count == 0) continue;
        glUniform4fv(gpu_->colour, 1, glm::value_ptr(rgba));
        // The offset is in bytes: a first index of 36 starts at byte 144.
        glDrawElements(GL_TRIANGLES, GLsizei(part.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t(part.first_index) * sizeof(std::uint32_t)));
    }
    // Puts the usual winding back so that a mirrored mesh does not affect later draws.
    glFrontFace(GL_CW);
}

void Renderer::draw_shadows(std::span<const render::ShadowDraw> shadows) {
    require_frame("draw_shadows");
    gpu_->shadows.draw(shadows, view_projection_, shadow_colour_);
}

void Renderer::end_frame() {
    if (!in_frame_) throw Error("renderer: end_frame without begin_frame");
    // With nothing bound, later OpenGL code cannot change a mesh's vertex array by accident.
    glBindVertexArray(0);
    glUseProgram(0);
    in_frame_ = false;
}

}  // namespace eng::window
