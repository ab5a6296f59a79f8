#pragma once
/// Runs a scene view in real time: one frame per period of the world clock's target frame rate
/// (30 by default; uncapped when it is 0 or less), sleeping between frames. Each frame steps the
/// world by the real time since the previous one (the clock clamps long frames). A frame that runs
/// late starts the next period from now instead of rushing to catch up.
#include <cstdint>
#include <optional>

namespace eng::window {

class SceneView;

/// When a run stops on its own (it always stops on quit or Escape).
struct RunLimits {
    /// After this many frames.
    std::optional<std::uint64_t> frames;
    /// After this many seconds of real time.
    std::optional<double> seconds;
};

/// Runs frames until the view asks to quit or a limit is reached; returns the frames run.
std::uint64_t run_real_time(SceneView& view, const RunLimits& limits = {});

}  // namespace eng::window
