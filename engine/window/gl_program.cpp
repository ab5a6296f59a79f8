#include "engine/window/gl_program.h"

#include <string>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/window/error.h"

namespace eng::window {
namespace {

template <class GetLog>
std::string info_log(GLuint object, GetLog get_log) {
    std::string log(2048, '\0');
    GLsizei length = 0;
    get_log(object, GLsizei(log.size()), &length, log.data());
    log.resize(std::size_t(length));
    return log;
}

GLuint stage(std::string_view what, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    const std::string log = info_log(shader, glGetShaderInfoLog);
    glDeleteShader(shader);
    throw Error(fmt::format("{}: the {} shader does not compile: {}", what,
                            kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
}

}  // namespace

unsigned int link_gl_program(std::string_view what, const char* vertex_source, const char* fragment_source) {
    const GLuint vertex = stage(what, GL_VERTEX_SHADER, vertex_source);
    GLuint fragment = 0;
    try {
        fragment = stage(what, GL_FRAGMENT_SHADER, fragment_source);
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
    if (ok == GL_TRUE) return program;
    const std::string log = info_log(program, glGetProgramInfoLog);
    glDeleteProgram(program);
    throw Error(fmt::format("{}: the shader program does not link: {}", what, log));
}

}  // namespace eng::window
