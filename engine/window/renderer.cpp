#include "engine/window/renderer.h"

#include <algorithm>
#include <string>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/window/error.h"
#include "engine/window/frame_target.h"
#include "engine/window/window.h"

namespace eng::window {
namespace {

constexpr const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
out vec3 v_normal;
void main() {
    v_normal = u_normal_matrix * a_normal;
    gl_Position = u_view_projection * u_model * vec4(a_position, 1.0);
}
)";

// Mirrors lit_colour().
constexpr const char* fragment_source = R"(#version 330 core
in vec3 v_normal;
uniform vec4 u_colour;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
uniform vec3 u_ambient;
out vec4 o_colour;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_light_direction), 0.0);
    vec3 lit = u_colour.rgb * (u_ambient + u_light_colour * diffuse);
    o_colour = vec4(clamp(lit, 0.0, 1.0), u_colour.a);
}
)";

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log(1024, '\0');
        GLsizei length = 0;
        glGetShaderInfoLog(shader, GLsizei(log.size()), &length, log.data());
        glDeleteShader(shader);
        log.resize(std::size_t(length));
        throw Error(fmt::format("renderer: the {} shader does not compile: {}",
                                kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    }
    return shader;
}

GLuint link_program() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source);
    GLuint fragment = 0;
    try {
        fragment = compile(GL_FRAGMENT_SHADER, fragment_source);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log(1024, '\0');
        GLsizei length = 0;
        glGetProgramInfoLog(program, GLsizei(log.size()), &length, log.data());
        glDeleteProgram(program);
        log.resize(std::size_t(length));
        throw Error("renderer: the shader program does not link: " + log);
    }
    return program;
}

struct GpuMesh {
    GLuint vertex_array = 0;
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    GLsizei index_count = 0;
};

GpuMesh upload(const MeshData& mesh) {
    GpuMesh gpu;
    gpu.index_count = GLsizei(mesh.indices.size());
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
    glBindVertexArray(gpu.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
    return gpu;
}

}  // namespace

struct Renderer::Gpu {
    GLuint program = 0;
    GLint model = -1;
    GLint view_projection = -1;
    GLint normal_matrix = -1;
    GLint colour = -1;
    GLint light_direction = -1;
    GLint light_colour = -1;
    GLint ambient = -1;
    std::array<GpuMesh, std::size(all_shapes)> meshes{};

    ~Gpu() {
        for (GpuMesh& mesh : meshes) {
            glDeleteVertexArrays(1, &mesh.vertex_array);
            glDeleteBuffers(1, &mesh.vertex_buffer);
            glDeleteBuffers(1, &mesh.index_buffer);
        }
        glDeleteProgram(program);
    }
};

glm::vec3 lit_colour(const Lighting& lighting, glm::vec3 normal, glm::vec3 rgb) {
    const float diffuse = std::max(glm::dot(normal, -glm::normalize(lighting.direction)), 0.0f);
    return glm::clamp(rgb * (lighting.ambient + lighting.colour * diffuse), 0.0f, 1.0f);
}

glm::mat4 model_matrix(glm::vec3 position, glm::quat rotation, glm::vec3 size) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation)) *
           glm::scale(glm::mat4(1.0f), size);
}

Renderer::Renderer(Window& window) : window_(window), gpu_(std::make_unique<Gpu>()) {
    gpu_->program = link_program();
    const auto uniform = [this](const char* name) {
        return glGetUniformLocation(gpu_->program, name);
    };
    gpu_->model = uniform("u_model");
    gpu_->view_projection = uniform("u_view_projection");
    gpu_->normal_matrix = uniform("u_normal_matrix");
    gpu_->colour = uniform("u_colour");
    gpu_->light_direction = uniform("u_light_direction");
    gpu_->light_colour = uniform("u_light_colour");
    gpu_->ambient = uniform("u_ambient");
    for (Shape shape : all_shapes) {
        gpu_->meshes[std::size_t(shape)] = upload(build_mesh(shape));
    }
}

Renderer::~Renderer() = default;

void Renderer::begin_frame(glm::vec4 clear_colour, const Camera& camera) {
    if (in_frame_) {
        throw Error("renderer: begin_frame called twice without end_frame");
    }
    FrameTarget& target = window_.frame_target();
    target.resize(window_.drawable_size());
    target.bind();
    camera_ = camera;
    viewport_ = {float(target.size().x), float(target.size().y)};

    glClearColor(clear_colour.x, clear_colour.y, clear_colour.z, clear_colour.w);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Left-handed world: outward faces appear clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);

    const glm::mat4 view_projection =
        projection_matrix(camera, aspect_ratio(viewport_)) * view_matrix(camera);
    glUseProgram(gpu_->program);
    glUniformMatrix4fv(gpu_->view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(gpu_->light_direction, 1, glm::value_ptr(glm::normalize(lighting_.direction)));
    glUniform3fv(gpu_->light_colour, 1, glm::value_ptr(lighting_.colour));
    glUniform3fv(gpu_->ambient, 1, glm::value_ptr(lighting_.ambient));
    in_frame_ = true;
}

void Renderer::draw(Shape shape, const glm::mat4& model, glm::vec4 rgba) {
    if (!in_frame_) {
        throw Error(fmt::format("renderer: draw of a {} outside begin_frame/end_frame",
                                shape_name(shape)));
    }
    const auto index = std::size_t(shape);
    if (index >= gpu_->meshes.size()) {
        throw Error(fmt::format("renderer: no shape with number {}", index));
    }
    // Normals follow the inverse transpose; a flattened model (zero scale) keeps its own axes.
    const glm::mat3 linear(model);
    const glm::mat3 normal_matrix = std::fabs(glm::determinant(linear)) > 1e-12f
                                        ? glm::transpose(glm::inverse(linear))
                                        : linear;
    glUniformMatrix4fv(gpu_->model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(gpu_->normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform4fv(gpu_->colour, 1, glm::value_ptr(rgba));
    const GpuMesh& mesh = gpu_->meshes[index];
    glBindVertexArray(mesh.vertex_array);
    glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
}

void Renderer::end_frame() {
    if (!in_frame_) {
        throw Error("renderer: end_frame without begin_frame");
    }
    glBindVertexArray(0);
    glUseProgram(0);
    in_frame_ = false;
}

}  // namespace eng::window
