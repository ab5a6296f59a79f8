/*
 * Owns the one set of input devices and the operations that act on all of them together. The set
 * is built on first access, which also links the mouse to the touchscreen and registers a reset
 * with the static registry.
 */
#include "engine/input/devices.h"

#include "engine/platform/static_registry.h"

namespace eng::input {
namespace {

struct Devices {
    Touchscreen touchscreen;
    Mouse mouse;
    Keyboard keyboard;
    Joystick joystick;
    Screen screen;

    Devices() {
        mouse.set_touch_mirror(&touchscreen);
        // The reset goes through devices(), so it may run only once this constructor has finished;
        // re-entering the initialisation of a static is undefined.
        static_registry::add([] { reset_devices(); });
    }
};

Devices& devices() {
    static Devices d;
    return d;
}

}  // namespace

Touchscreen& touchscreen() {
    return devices().touchscreen;
}
Mouse& mouse() {
    return devices().mouse;
}
Keyboard& keyboard() {
    return devices().keyboard;
}
Joystick& joystick() {
    return devices().joystick;
}
Screen& screen() {
    return devices().screen;
}

void set_mouse_drives_primary_touch(bool on) {
    report_injection({.kind = InjectionKind::mouse_mirror, .code = on ? 1 : 0});
    Devices& d = devices();
    d.mouse.set_touch_mirror(on ? &d.touchscreen : nullptr);
}

bool mouse_drives_primary_touch() {
    return devices().mouse.touch_mirror() != nullptr;
}

void begin_frame() {
    Devices& d = devices();
    // The mouse first: its mirror has already written into the touchscreen's pending touches.
    d.mouse.latch();
    d.keyboard.latch();
    d.joystick.latch();
    d.touchscreen.latch();
}

void reset_devices() {
    Devices& d = devices();
    d.mouse = Mouse{};
    d.touchscreen = Touchscreen{};
    d.keyboard = Keyboard{};
    d.joystick = Joystick{};
    d.screen = Screen{};
    // Set after the mouse has been replaced, so mirroring is on again whatever it was before the
    // reset.
    d.mouse.set_touch_mirror(&d.touchscreen);
}

}  // namespace eng::input
