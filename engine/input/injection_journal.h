#pragma once
/// Where input enters the engine from outside (a window, a bot, a test), reported as it happens so
/// that a run's input can be recorded and played back. The process-wide devices and every
/// `ui::PointerFeed` report each injection to the one listener, if one is installed, before they
/// apply it; code inside the engine that writes devices for its own reasons (on-screen controls,
/// the mouse's mirror into the touchscreen) is not reported, since a playback repeats it anyway.
#include <cstdint>

#include <glm/vec2.hpp>

namespace eng::input {

enum class InjectionKind : std::uint8_t {
    pointer_down,        ///< a pointer feed's `down(pointer, at)`
    pointer_move,        ///< a pointer feed's `move(pointer, at)`
    pointer_up,          ///< a pointer feed's `up(pointer, at)`
    pointers_cancelled,  ///< a pointer feed's `cancel_all()`
    pointer_scroll,      ///< a pointer feed's `scroll(pointer, at, delta)`
    key_press,           ///< `keyboard().press(code)`
    key_release,         ///< `keyboard().release(code)`
    keys_released,       ///< `keyboard().release_all()`
    mouse_move,          ///< `mouse().move_to(at)`
    mouse_press,         ///< `mouse().press(code)`
    mouse_release,       ///< `mouse().release(code)`
    screen_size,         ///< `screen().set_size(at.x, at.y)` that changed the size
    mouse_mirror,        ///< `set_mouse_drives_primary_touch(code != 0)`
    application_pause,   ///< the window paused (code 1) or resumed (code 0) the world
    console_command,     ///< the window's debug console ran its command number `code`
};

struct Injection {
    InjectionKind kind = InjectionKind::pointer_down;
    /// The pointer feed that reported it (each feed numbers itself on creation).
    int feed = 0;
    std::int64_t pointer = 0;
    glm::vec2 at{0.0f};
    /// The key, the mouse button, the on/off value or the console command's number.
    int code = 0;
    /// The scroll wheel's turn.
    glm::vec2 delta{0.0f};
};

class InjectionListener {
  public:
    virtual ~InjectionListener() = default;
    virtual void on_injection(const Injection& injection) = 0;
};

/// Installs the listener (null: none). Not owned.
void set_injection_listener(InjectionListener* listener);

namespace detail {
extern InjectionListener* injection_listener;
}

/// Tells the listener, if any.
inline void report_injection(const Injection& injection) {
    if (detail::injection_listener != nullptr) detail::injection_listener->on_injection(injection);
}

}  // namespace eng::input
