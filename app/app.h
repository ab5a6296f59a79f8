#pragma once
// Runs the game: loads the content, starts the first scene and drives the frames, headless or in
// the window.
#include "app/options.h"

namespace app {

/// Returns the process exit code.
int run(const Options& options);

}  // namespace app
