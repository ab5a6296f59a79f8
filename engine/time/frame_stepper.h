#pragma once
/// What a driver (headless or real-time) advances one frame at a time; the world implements it.

namespace eng {

class FrameStepper {
public:
    /// Runs one frame of `real_dt` seconds of real time.
    virtual void step_frame(double real_dt) = 0;

protected:
    ~FrameStepper() = default;
};

}  // namespace eng
