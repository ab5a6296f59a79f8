#pragma once
/// Device controls named by control paths ("<Keyboard>/w", "<Touchscreen>/primaryTouch/delta"),
/// and how their values are read from the process-wide devices.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/key.h"

namespace eng::input {

/// The controls that bindings can name.
enum class ControlId : std::uint8_t {
    primary_touch_press,  ///< "<Touchscreen>/primaryTouch/press": 1 while the primary touch is down
    primary_touch_tap,    ///< "<Touchscreen>/primaryTouch/tap": pressed at touch start, released at its end
    primary_touch_position,  ///< "<Touchscreen>/primaryTouch/position": pixels
    primary_touch_delta,     ///< "<Touchscreen>/primaryTouch/delta": pixels moved this frame
    mouse_left_button,       ///< "<Mouse>/leftButton"
    mouse_right_button,      ///< "<Mouse>/rightButton"
    mouse_position,          ///< "<Mouse>/position": pixels
    mouse_delta,             ///< "<Mouse>/delta": pixels moved this frame
    keyboard_key,            ///< "<Keyboard>/<key name>", see `key_name`
    joystick_stick,          ///< "<Joystick>/stick": -1 … 1 per axis
    joystick_stick_up,       ///< "<Joystick>/stick/up": the positive part of the stick's y, 0 … 1
    joystick_stick_down,     ///< "<Joystick>/stick/down": the negative part of y, as 0 … 1
    joystick_stick_left,     ///< "<Joystick>/stick/left": the negative part of x, as 0 … 1
    joystick_stick_right,    ///< "<Joystick>/stick/right": the positive part of x, 0 … 1
};

/// One control of one device.
struct Control {
    /// Which control.
    ControlId id = ControlId::keyboard_key;
    /// The key, for `ControlId::keyboard_key` only.
    Key key = Key::a;

    friend bool operator==(const Control&, const Control&) = default;
};

/// The control named by `path`, or nothing when no device has such a control.
std::optional<Control> parse_control_path(std::string_view path);
/// The canonical path of `control` (parses back to the same control).
std::string control_path(const Control& control);

/// The control carries a two-axis value (a position, a delta, a stick); otherwise a single value
/// from 0 to 1 (a key, a button, a half axis).
bool is_vector_control(const Control& control);
/// The control's value is a movement during the frame: it is zero again at the next frame unless
/// the device moves again.
bool is_per_frame_control(const Control& control);

/// The control's value this frame: single-value controls give (value, 0).
glm::vec2 read_control(const Control& control);

}  // namespace eng::input
