#pragma once
/// The mouse device: pointer position and the left and right buttons.
#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/input/button_state.h"

namespace eng::input {

class Touchscreen;

/// A mouse button.
enum class MouseButton : std::uint8_t { left, right };

/// A mouse. Moves and button changes are injected at any time and become visible at the next
/// `latch()`. It can mirror its left button and position into a touchscreen as the touch
/// `Touchscreen::mouse_touch_id`, so that a desktop drives touch controls with the mouse.
class Mouse {
  public:
    /// Injects a pointer move (pixels).
    void move_to(glm::vec2 position);
    /// Injects a button press. Pressing a button that is already down does nothing.
    void press(MouseButton button);
    /// Injects a button release. Releasing a button that is up does nothing.
    void release(MouseButton button);

    /// Mirrors the left button into `target` from now on (null: stop mirroring). A mirrored touch
    /// in progress is canceled when mirroring stops; a held left button begins one when it starts.
    void set_touch_mirror(Touchscreen* target);
    /// The touchscreen the left button is mirrored into, or null.
    Touchscreen* touch_mirror() const { return mirror_; }

    /// Publishes the injections since the previous latch.
    void latch();

    /// Pointer position this frame (pixels).
    glm::vec2 position() const { return position_; }
    /// Pointer movement since the previous frame (pixels).
    glm::vec2 delta() const { return delta_; }
    /// The latched state of a button.
    const ButtonState& button(MouseButton button) const { return buttons_[index(button)].state(); }
    /// The button is down this frame.
    bool held(MouseButton b) const { return button(b).held; }
    /// The button came down at the latest latch.
    bool went_down(MouseButton b) const { return button(b).went_down; }
    /// The button came up at the latest latch.
    bool went_up(MouseButton b) const { return button(b).went_up; }

  private:
    static std::size_t index(MouseButton b) { return static_cast<std::size_t>(b); }

    std::array<ButtonLatch, 2> buttons_{};
    glm::vec2 pending_position_{0.0f};
    glm::vec2 position_{0.0f};
    glm::vec2 delta_{0.0f};
    Touchscreen* mirror_ = nullptr;
};

}  // namespace eng::input
