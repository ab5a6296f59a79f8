#pragma once
/// Steps a world with a fixed frame time and no sleeping, so a run depends only on its content,
/// save folder, seed and input. Real time advances by the same fixed step.
#include "engine/time/frame_stepper.h"

namespace eng {

class HeadlessDriver {
public:
    explicit HeadlessDriver(FrameStepper& world, double frame_time = 1.0 / 30.0) : world_(world), frame_time_(frame_time) {}
    void step(int frames = 1);
    /// Steps frames until at least `seconds` of real (driver) time have passed.
    void run_seconds(double seconds);
    double frame_time() const { return frame_time_; }
    void set_frame_time(double t) { frame_time_ = t; }

private:
    FrameStepper& world_;
    double frame_time_;
};

}  // namespace eng
