#pragma once
/// The virtual joystick: a device with one two-axis stick, written by on-screen controls.
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace eng::input {

/// A virtual joystick. Its stick is written at any time (see `send_value_to_control`) and becomes
/// visible at the next `latch()`. Each axis runs from -1 to 1; up and right are positive.
class Joystick {
  public:
    /// Injects the stick's deflection; each axis is clamped to -1 … 1, and a non-finite axis reads 0.
    void set_stick(glm::vec2 value) {
        for (int i = 0; i < 2; ++i) {
            pending_stick_[i] = std::isfinite(value[i]) ? glm::clamp(value[i], -1.0f, 1.0f) : 0.0f;
        }
    }
    /// Publishes the injected deflection.
    void latch() { stick_ = pending_stick_; }
    /// The stick this frame.
    glm::vec2 stick() const { return stick_; }

  private:
    glm::vec2 pending_stick_{0.0f};
    glm::vec2 stick_{0.0f};
};

}  // namespace eng::input
