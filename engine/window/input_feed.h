#pragma once
/// Turns the window's events into engine input: keys into the keyboard device, the mouse into the
/// mouse device, and pointer presses (the left mouse button as pointer
/// `input::Touchscreen::mouse_touch_id`, fingers by their id) through `ui::PointerFeed`, so the UI
/// sees presses first and the touchscreen gets only those that did not begin on the UI. The
/// overlay's debug widgets come before both: while they want the pointer (or keyboard), new
/// presses and moves (or key presses) are dropped; releases always go through.
#include <optional>

#include <glm/glm.hpp>

#include "engine/input/key.h"
#include "engine/ui/pointer_feed.h"
#include "engine/window/window_event.h"

namespace eng::window {

/// The keyboard-device key of a window key; nothing for keys the device does not have.
std::optional<input::Key> to_input_key(Key key);

class InputFeed {
public:
    /// Turns the mouse's own mirroring into the touchscreen off while the feed lives.
    InputFeed();
    ~InputFeed();
    InputFeed(const InputFeed&) = delete;
    InputFeed& operator=(const InputFeed&) = delete;

    /// Whether the overlay holds the pointer or keyboard (set before feeding each pump's events).
    void set_overlay_capture(bool pointer, bool keyboard) {
        overlay_pointer_ = pointer;
        overlay_keyboard_ = keyboard;
    }

    /// Feeds one event; `drawable` is the drawable size in pixels (for finger positions).
    void feed(const Event& event, glm::ivec2 drawable);

    /// Releases every key and button and cancels every pointer (the window lost focus).
    void release_all();

    /// The pointer routing (which presses the UI claimed).
    const ui::PointerFeed& pointers() const { return pointers_; }

private:
    ui::PointerFeed pointers_;
    bool overlay_pointer_ = false;
    bool overlay_keyboard_ = false;
    bool restore_mirror_ = true;
};

}  // namespace eng::window
