#pragma once
// Private: compiling and linking the renderer's shader programs (needs a current GL context).
namespace eng::window::gl {

/// Links a program from vertex and fragment sources; throws `Error` naming `what` and the
/// driver's log when either stage does not compile or the program does not link.
unsigned int link_program(const char* what, const char* vertex_source, const char* fragment_source);

}  // namespace eng::window::gl
