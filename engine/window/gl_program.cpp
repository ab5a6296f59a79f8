/*
 * Turns a pair of GLSL sources into a linked program, compiling the vertex stage first. A failure
 * at any step becomes an `Error` carrying the driver's log, after the GL objects made so far have
 * been deleted, so the caller owns either a finished program or nothing.
 */
#include "engine/window/gl_program.h"

#include <string>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/window/error.h"

namespace eng::window {
namespace {

// Reads at most 2047 characters and drops the rest; the final resize cuts the unused padding.
std::string info_log(GLuint object, bool program) {
    std::string log(2048, '\0');
    GLsizei length = 0;
    if (program) glGetProgramInfoLog(object, GLsizei(log.size()), &length, log.data());
    else glGetShaderInfoLog(object, GLsizei(log.size()), &length, log.data());
    log.resize(std::size_t(length));
    return log;
}

GLuint compile(std::string_view who, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    // A null length array tells GL that the source ends at its terminating zero.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be read before the shader is deleted.
        const std::string log = info_log(shader, false);
        glDeleteShader(shader);
        throw Error(fmt::format("{}: the {} shader does not compile: {}", who,
                                kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    }
    return shader;
}

}  // namespace

unsigned int link_gl_program(std::string_view who, const char* vertex_source, const char* fragment_source) {
    const GLuint vertex = compile(who, GL_VERTEX_SHADER, vertex_source);
    GLuint fragment = 0;
    try {
        fragment = compile(who, GL_FRAGMENT_SHADER, fragment_source);
    } catch (...) {
        // The vertex shader has no other owner yet, so it is deleted before the exception moves
        // on.
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes when its program does, so this also
    // covers the link failure below.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = info_log(program, true);
        glDeleteProgram(program);
        throw Error(fmt::format("{}: the shader program does not link: {}", who, log));
    }
    return program;
}

}  // namespace eng::window
