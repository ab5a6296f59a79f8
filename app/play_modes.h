#pragma once
// The ways `woldkeep` plays a loaded scene: headless at full speed, in a window in real time, or
// offscreen for a screenshot. Each returns the process exit code and leaves the world running;
// the caller shuts it down.
#include <string>

#include "app/options.h"

namespace eng {
class World;
}
namespace Tarnwick::SaveSystem {
class Save;
}

namespace app {
namespace replay {
class RunRecording;
}

/// Exit code when a window or picture cannot be made (the content itself was fine).
inline constexpr int exit_no_render = 3;

/// True when a display server is reachable (DISPLAY, WAYLAND_DISPLAY or an SDL_VIDEODRIVER choice).
bool display_available();

/// Steps the world with the fixed frame time for --frames / --minutes / --seconds (default 300
/// frames).
int play_headless(eng::World& world, const Options& options, const std::string& scene);

/// Opens a resizable window and plays in real time until it is closed, Escape is pressed or a
/// --frames / --seconds limit is reached. Returns -1, having opened nothing, when no window can be
/// had, so the caller can fall back. With a `recording`, the session is recorded: the input of
/// each frame before it, the real frame time each frame was stepped with, the minute hashes (of
/// `store` among the rest) and the end.
int play_window(eng::World& world, const Options& options, const std::string& scene,
                replay::RunRecording* recording = nullptr, const Tarnwick::SaveSystem::Save* store = nullptr);

/// Renders --frames frames (default 1) of fixed length offscreen and writes the last to
/// `options.screenshot` as a PNG.
int render_screenshot(eng::World& world, const Options& options, const std::string& scene);

}  // namespace app
