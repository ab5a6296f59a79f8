#pragma once
/// Private to the window back end: compiling and linking a GLSL program. Needs a current GL
/// context; throws `Error` with the driver's log, prefixed by `who` ("ui pass: …").
#include <string_view>

namespace eng::window {

/// A linked program from vertex and fragment sources; the caller deletes it (glDeleteProgram).
unsigned int link_gl_program(std::string_view who, const char* vertex_source, const char* fragment_source);

}  // namespace eng::window
