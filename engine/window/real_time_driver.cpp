/*
 * Paces a scene view with a steady clock, so changes to the system time do not disturb it. Limits
 * and the quit request are checked before each frame, so a frame limit of 0 runs none. The target
 * rate is read again every frame and may change during a run.
 */
#include "engine/window/real_time_driver.h"

#include <chrono>
#include <thread>

#include "engine/core/world.h"
#include "engine/window/scene_view.h"

namespace eng::window {

std::uint64_t run_real_time(SceneView& view, const RunLimits& limits) {
    using clock = std::chrono::steady_clock;
    const clock::time_point start = clock::now();
    clock::time_point previous = start;
    clock::time_point deadline = start;
    std::uint64_t frames = 0;
    while (!view.quit_requested()) {
        if (limits.frames && frames >= *limits.frames) break;
        if (limits.seconds && std::chrono::duration<double>(clock::now() - start).count() >= *limits.seconds) break;
        const int fps = view.world().clock().target_frame_rate();
        const clock::time_point now = clock::now();
        // The first frame has no predecessor: it counts as one nominal period.
        const double dt = frames == 0 ? (fps > 0 ? 1.0 / fps : 0.0)
                                      : std::chrono::duration<double>(now - previous).count();
        previous = now;
        view.frame(dt);
        ++frames;
        if (fps <= 0) continue;
        const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // Advancing from the last deadline, not from the current time, keeps small oversleeps from
        // adding up.
        deadline += period;
        const clock::time_point after = clock::now();
        if (deadline < after) deadline = after;  // late: no catching up
        else std::this_thread::sleep_until(deadline);
    }
    return frames;
}

}  // namespace eng::window
