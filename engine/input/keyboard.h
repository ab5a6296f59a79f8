#pragma once
/// The keyboard device: which keys are held, and which went down or up this frame.
#include <array>

#include "engine/input/button_state.h"
#include "engine/input/injection_journal.h"
#include "engine/input/key.h"

namespace eng::input {

/// A keyboard. Presses and releases are injected at any time and become visible at the next
/// `latch()` (called by `begin_frame()` for the process-wide keyboard).
class Keyboard {
  public:
    /// Injects a key press. Pressing a key that is already down does nothing.
    void press(Key key) {
        report_injection({.kind = InjectionKind::key_press, .code = static_cast<int>(key)});
        keys_[index(key)].press();
    }
    /// Injects a key release. Releasing a key that is up does nothing.
    void release(Key key) {
        report_injection({.kind = InjectionKind::key_release, .code = static_cast<int>(key)});
        keys_[index(key)].release();
    }
    /// Injects a release of every key (the window lost focus).
    void release_all();

    /// Publishes the injections since the previous latch.
    void latch();

    /// The key is down this frame.
    bool held(Key key) const { return keys_[index(key)].state().held; }
    /// The key came down at the latest latch.
    bool went_down(Key key) const { return keys_[index(key)].state().went_down; }
    /// The key came up at the latest latch.
    bool went_up(Key key) const { return keys_[index(key)].state().went_up; }
    /// The full latched state of the key.
    const ButtonState& state(Key key) const { return keys_[index(key)].state(); }

  private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    std::array<ButtonLatch, key_count> keys_{};
};

}  // namespace eng::input
