#pragma once
// A linked GL shader program from vertex and fragment sources (private to engine/window; needs a
// current GL context).
#include <string_view>

namespace eng::window {

/// Compiles and links; throws `Error` naming `what` and the driver's log on failure.
unsigned int link_gl_program(std::string_view what, const char* vertex_source, const char* fragment_source);

}  // namespace eng::window
