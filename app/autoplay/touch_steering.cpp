#include "app/autoplay/touch_steering.h"

#include <algorithm>
#include <cmath>

#include "engine/input/devices.h"
#include "engine/input/screen.h"
#include "input/joystick_input_manager_new_input_system.h"
#include "input/joystick_movement_input_strategy.h"

namespace app::autoplay {

void TouchSteering::Steer(glm::vec2 direction) {
    const float length = glm::length(direction);
    if (!(length >= stop_length)) {
        Release();
        return;
    }
    if (length > 1.0f) direction /= length;
    EndTap();
    const glm::vec2 size = eng::input::screen().size();
    if (!down_) {
        centre_ = size * 0.5f;
        feed_.down(finger_id, centre_);
        down_ = true;
        return;
    }
    // The joystick measures offsets in units of the screen's longer side and reaches full
    // deflection at its per-axis maximum: an offset of direction × maximum gives the direction
    // itself, below the centre's drift threshold.
    glm::vec2 max_delta{0.05f, 0.05f};
    float drift_threshold = 0.1f;
    bool drifts = true;
    if (auto* joystick = Tarnwick::Inputs::JoystickInputManagerNewInputSystem::Joystick()) {
        max_delta = {joystick->XAxisMaxDelta(), joystick->YAxisMaxDelta()};
        drift_threshold = joystick->DriftThreshold();
        drifts = joystick->DoDriftCenter();
    }
    glm::vec2 offset = direction * max_delta;
    const float largest = std::max(std::abs(offset.x), std::abs(offset.y));
    if (drifts && largest >= drift_threshold * 0.95f && largest > 0) offset *= drift_threshold * 0.95f / largest;
    const float longer = std::max(size.x, size.y);
    // A resting finger reports no movement and the joystick keeps its last reading; the half
    // pixel of tremor keeps the reading fresh.
    jitter_ = !jitter_;
    const glm::vec2 position = centre_ + offset * longer + glm::vec2(jitter_ ? 0.25f : -0.25f, 0.0f);
    feed_.move(finger_id, glm::clamp(position, glm::vec2(0.0f), size));
}

void TouchSteering::Release() {
    EndTap();
    if (!down_) return;
    feed_.up(finger_id, centre_);
    down_ = false;
}

void TouchSteering::Tap(glm::vec2 screen) {
    Release();
    feed_.down(finger_id, screen);
    tapping_ = true;
    tapAt_ = screen;
}

void TouchSteering::EndTap() {
    if (!tapping_) return;
    feed_.up(finger_id, tapAt_);
    tapping_ = false;
}

}  // namespace app::autoplay
