#pragma once
/// The state of one two-state control (a key, a mouse button, a touch contact) as seen during one
/// frame, and the latch that turns injected presses and releases into it.

namespace eng::input {

/// What readers see of a button between two `begin_frame()` calls.
struct ButtonState {
    /// The button is down this frame.
    bool held = false;
    /// The button came down at the latest `begin_frame()`.
    bool went_down = false;
    /// The button came up at the latest `begin_frame()`.
    bool went_up = false;
};

/// Collects presses and releases between frames and latches them into a `ButtonState`.
/// A press and release that both happen within one frame are seen over two frames (held now,
/// released at the next latch), so no press is ever lost.
class ButtonLatch {
  public:
    /// Records that the button is now down.
    void press() {
        if (!down_) pressed_since_latch_ = true;
        down_ = true;
    }
    /// Records that the button is now up.
    void release() { down_ = false; }
    /// Whether the button is down right now, as injected (not yet latched).
    bool down_now() const { return down_; }

    /// Publishes what happened since the previous latch.
    void latch() {
        const bool was = state_.held;
        const bool now = down_ || pressed_since_latch_;
        state_ = {now, now && !was, !now && was};
        pressed_since_latch_ = false;
    }
    /// The latched state.
    const ButtonState& state() const { return state_; }

  private:
    bool down_ = false;
    bool pressed_since_latch_ = false;
    ButtonState state_;
};

}  // namespace eng::input
