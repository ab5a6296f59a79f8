#include "engine/window/gl_program.h"

#include <string>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/window/error.h"

namespace eng::window::gl {
namespace {

std::string shader_log(GLuint shader) {
    std::string log(1024, '\0');
    GLsizei length = 0;
    glGetShaderInfoLog(shader, GLsizei(log.size()), &length, log.data());
    log.resize(std::size_t(length));
    return log;
}

GLuint compile(const char* what, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = shader_log(shader);
        glDeleteShader(shader);
        throw Error(fmt::format("renderer: the {} {} shader does not compile: {}", what,
                                kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    }
    return shader;
}

}  // namespace

unsigned int link_program(const char* what, const char* vertex_source, const char* fragment_source) {
    const GLuint vertex = compile(what, GL_VERTEX_SHADER, vertex_source);
    GLuint fragment = 0;
    try {
        fragment = compile(what, GL_FRAGMENT_SHADER, fragment_source);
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
        throw Error(fmt::format("renderer: the {} shader program does not link: {}", what, log));
    }
    return program;
}

}  // namespace eng::window::gl
