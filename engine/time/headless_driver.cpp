/*
 * Turns a count of frames or a span of seconds into `step_frame` calls of one fixed duration.
 */
#include "engine/time/headless_driver.h"

#include <cmath>

namespace eng {

void HeadlessDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) world_.step_frame(frame_time_);
}

void HeadlessDriver::run_seconds(double seconds) {
    // The small bias keeps rounding in the quotient from adding a frame: a result a hair above 3
    // still steps 3 frames, while 3.2 steps 4.
    const auto frames = static_cast<int>(std::ceil(seconds / frame_time_ - 1e-9));
    step(frames);
}

}  // namespace eng
