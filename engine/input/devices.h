#pragma once
/// The process-wide devices and the frame latch. The window back end, tests and bots inject into
/// these devices; once per frame `begin_frame()` makes what they injected visible, and then
/// `InputSystem::update()` turns it into action phases.
#include "engine/input/joystick.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/input/screen.h"
#include "engine/input/touchscreen.h"

namespace eng::input {

/// The touchscreen.
Touchscreen& touchscreen();
/// The mouse.
Mouse& mouse();
/// The keyboard.
Keyboard& keyboard();
/// The virtual joystick written by on-screen controls.
Joystick& joystick();
/// The screen size.
Screen& screen();

/// Whether the mouse's left button and position drive the touchscreen's primary touch (as touch
/// `Touchscreen::mouse_touch_id`). On by default and after every reset.
void set_mouse_drives_primary_touch(bool on);
/// See `set_mouse_drives_primary_touch`.
bool mouse_drives_primary_touch();

/// Latches every device: what was injected since the previous call becomes this frame's state
/// ("went down this frame", "delta this frame"). Call once per frame, before `InputSystem::update()`.
void begin_frame();

/// Puts every device back to its initial state (nothing held, no touches, default screen size,
/// mouse mirroring on). Registered with the static registry, so each test starts clean.
void reset_devices();

}  // namespace eng::input
