#include "engine/time/clock.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {

void Clock::advance(double real_dt) {
    if (real_dt < 0) real_dt = 0;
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
    if (accumulator_ < 0) accumulator_ = 0;
    fixed_time_ += step;
    in_physics_step_ = true;
    return true;
}

namespace time {
float time() { return World::current().clock().time(); }
float delta_time() { return World::current().clock().delta_time(); }
float unscaled_delta_time() { return World::current().clock().unscaled_delta_time(); }
float real_time() { return World::current().clock().real_time(); }
float fixed_delta_time() { return World::current().clock().fixed_delta_time(); }
float time_scale() { return World::current().clock().time_scale(); }
void set_time_scale(float scale) { World::current().clock().set_time_scale(scale); }
std::uint64_t frame_count() { return World::current().clock().frame_count(); }
int target_frame_rate() { return World::current().clock().target_frame_rate(); }
void set_target_frame_rate(int fps) { World::current().clock().set_target_frame_rate(fps); }
}  // namespace time

}  // namespace eng
