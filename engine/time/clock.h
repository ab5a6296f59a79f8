#pragma once
/// The world's clocks. Game time advances by the frame's real duration times the time scale (and
/// stands still at scale 0); real time ignores the scale. Physics runs in fixed steps taken from
/// accumulated game time: several or none per frame. Inside a physics step the frame time is the
/// step's duration.
#include <cstdint>

namespace eng {

class Clock {
public:
    /// Advances by one frame of `real_dt` seconds (clamped to `max_delta`).
    void advance(double real_dt);
    /// Consumes one physics step from the accumulator; false when none is due.
    bool begin_physics_step();
    void end_physics_step() { in_physics_step_ = false; }

    float time() const { return static_cast<float>(time_); }
    double time_precise() const { return time_; }
    float unscaled_time() const { return static_cast<float>(unscaled_time_); }
    float real_time() const { return static_cast<float>(real_time_); }
    double real_time_precise() const { return real_time_; }
    /// Scaled duration of this frame, or the fixed step inside a physics step.
    float delta_time() const { return in_physics_step_ ? fixed_delta_ : delta_; }
    float unscaled_delta_time() const { return unscaled_delta_; }
    float fixed_delta_time() const { return fixed_delta_; }
    float fixed_time() const { return static_cast<float>(fixed_time_); }
    bool in_physics_step() const { return in_physics_step_; }
    float time_scale() const { return time_scale_; }
    std::uint64_t frame_count() const { return frame_count_; }
    float max_delta() const { return max_delta_; }
    int target_frame_rate() const { return target_frame_rate_; }

    void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
    void set_fixed_delta_time(float s) { fixed_delta_ = s > 0 ? s : fixed_delta_; }
    /// The longest frame the clocks accept (longer frames are clamped). Default 1/3 s.
    void set_max_delta(float s) { max_delta_ = s > 0 ? s : max_delta_; }
    /// Frames per second the real-time driver sleeps to; -1 for uncapped. Default 30.
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

private:
    double time_ = 0, unscaled_time_ = 0, real_time_ = 0, fixed_time_ = 0, accumulator_ = 0;
    float delta_ = 0, unscaled_delta_ = 0;
    float fixed_delta_ = 0.02f;
    float time_scale_ = 1.0f;
    float max_delta_ = 1.0f / 3.0f;
    int target_frame_rate_ = 30;
    std::uint64_t frame_count_ = 0;
    bool in_physics_step_ = false;
};

/// Reads the running clock: the one the world installs while it exists (`set_running_clock`).
namespace time {
/// Makes `clock` the one read below (null: none); the world calls this on creation and destruction.
void set_running_clock(Clock* clock);
/// The running clock; throws std::logic_error when there is none.
Clock& running_clock();
bool has_running_clock();

float time();
float delta_time();
float unscaled_delta_time();
float real_time();
float fixed_delta_time();
float time_scale();
void set_time_scale(float scale);
std::uint64_t frame_count();
int target_frame_rate();
void set_target_frame_rate(int fps);
}  // namespace time

}  // namespace eng
