/*
 * Advances game time frame by frame and hands out fixed physics steps from it. advance adds the
 * scaled time to an accumulator, and each begin_physics_step that returns true takes one step out,
 * so a caller can repeat it until false. The time functions forward to the clock set as running;
 * reading or changing time without one throws.
 */
#include "engine/time/clock.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

void Clock::advance(double real_dt) {
    if (real_dt < 0) real_dt = 0;
    // With a limit of 0.1 s, a 2 s stall moves game time by 0.1 s at scale 1, while real_time_
    // gains the full 2 s.
    const double dt = std::min(real_dt, static_cast<double>(max_delta_));
    ++frame_count_;
    real_time_ += real_dt;
    unscaled_time_ += dt;
    unscaled_delta_ = static_cast<float>(dt);
    const double scaled = dt * time_scale_;
    delta_ = static_cast<float>(scaled);
    time_ += scaled;
    accumulator_ += scaled;
}

bool Clock::begin_physics_step() {
    // A small tolerance keeps 0.04 s of accumulated time from yielding one step instead of two.
    const double step = fixed_delta_;
    if (accumulator_ + 1e-9 < step) return false;
    accumulator_ -= step;
    // The tolerance can let a step start slightly early, which would leave a tiny negative rest.
    if (accumulator_ < 0) accumulator_ = 0;
    fixed_time_ += step;
    in_physics_step_ = true;
    return true;
}

namespace time {
namespace {
Clock* g_running = nullptr;
}  // namespace

void set_running_clock(Clock* clock) { g_running = clock; }

Clock& running_clock() {
    if (!g_running) throw std::logic_error("no clock is running (no world exists)");
    return *g_running;
}

bool has_running_clock() { return g_running != nullptr; }

float time() { return running_clock().time(); }
float delta_time() { return running_clock().delta_time(); }
float unscaled_delta_time() { return running_clock().unscaled_delta_time(); }
float real_time() { return running_clock().real_time(); }
float fixed_delta_time() { return running_clock().fixed_delta_time(); }
float time_scale() { return running_clock().time_scale(); }
void set_time_scale(float scale) { running_clock().set_time_scale(scale); }
std::uint64_t frame_count() { return running_clock().frame_count(); }
int target_frame_rate() { return running_clock().target_frame_rate(); }
void set_target_frame_rate(int fps) { running_clock().set_target_frame_rate(fps); }
}  // namespace time

}  // namespace eng
