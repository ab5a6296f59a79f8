/*
 * Translates between control path text, `Control` values and device readings. Fixed controls share
 * one table for both directions, while keyboard keys are handled by a prefix plus the key's name.
 * Readings come from the process-wide devices as a vec2, with single values in x and zero in y, so
 * callers can treat all controls alike.
 */
#include "engine/input/control.h"

#include <algorithm>
#include <array>

#include "engine/input/devices.h"

namespace eng::input {
namespace {

struct Named {
    std::string_view path;
    ControlId id;
};

// Each `ControlId` except the keyboard key needs a row here; without one its path is not
// recognised and control_path() returns an empty string. The count must match the rows, as too
// large a count leaves a blank row that an empty path would match.
constexpr std::array<Named, 13> named_controls = {{
    {"<Touchscreen>/primaryTouch/press", ControlId::primary_touch_press},
    {"<Touchscreen>/primaryTouch/tap", ControlId::primary_touch_tap},
    {"<Touchscreen>/primaryTouch/position", ControlId::primary_touch_position},
    {"<Touchscreen>/primaryTouch/delta", ControlId::primary_touch_delta},
    {"<Mouse>/leftButton", ControlId::mouse_left_button},
    {"<Mouse>/rightButton", ControlId::mouse_right_button},
    {"<Mouse>/position", ControlId::mouse_position},
    {"<Mouse>/delta", ControlId::mouse_delta},
    {"<Joystick>/stick", ControlId::joystick_stick},
    {"<Joystick>/stick/up", ControlId::joystick_stick_up},
    {"<Joystick>/stick/down", ControlId::joystick_stick_down},
    {"<Joystick>/stick/left", ControlId::joystick_stick_left},
    {"<Joystick>/stick/right", ControlId::joystick_stick_right},
}};

constexpr std::string_view keyboard_prefix = "<Keyboard>/";

float button_value(bool held) {
    return held ? 1.0f : 0.0f;
}

}  // namespace

std::optional<Control> parse_control_path(std::string_view path) {
    // A path with this prefix is decided here alone: an unknown key name gives nothing and the
    // table is not searched.
    if (path.starts_with(keyboard_prefix)) {
        if (auto key = key_from_name(path.substr(keyboard_prefix.size()))) {
            return Control{ControlId::keyboard_key, *key};
        }
        return std::nullopt;
    }
    for (const Named& n : named_controls) {
        // The key has no meaning for these controls but takes part in `==`, so it is set to the
        // same value as the member's default.
        if (n.path == path) return Control{n.id, Key::a};
    }
    return std::nullopt;
}

std::string control_path(const Control& control) {
    if (control.id == ControlId::keyboard_key) {
        return std::string(keyboard_prefix) + std::string(key_name(control.key));
    }
    for (const Named& n : named_controls) {
        if (n.id == control.id) return std::string(n.path);
    }
    return {};
}

bool is_vector_control(const Control& control) {
    switch (control.id) {
        case ControlId::primary_touch_position:
        case ControlId::primary_touch_delta:
        case ControlId::mouse_position:
        case ControlId::mouse_delta:
        case ControlId::joystick_stick:
            return true;
        // A new two-axis control must be added above, or an action bound only to it would report
        // just the x component as its float value.
        default:
            return false;
    }
}

bool is_per_frame_control(const Control& control) {
    return control.id == ControlId::primary_touch_delta || control.id == ControlId::mouse_delta;
}

glm::vec2 read_control(const Control& control) {
    const glm::vec2 stick = joystick().stick();
    switch (control.id) {
        case ControlId::primary_touch_press:
        // Press and tap give the same reading, the held state of the primary touch.
        case ControlId::primary_touch_tap:
            return {button_value(touchscreen().primary_press().held), 0.0f};
        case ControlId::primary_touch_position:
            return touchscreen().primary_position();
        case ControlId::primary_touch_delta:
            return touchscreen().primary_delta();
        case ControlId::mouse_left_button:
            return {button_value(mouse().held(MouseButton::left)), 0.0f};
        case ControlId::mouse_right_button:
            return {button_value(mouse().held(MouseButton::right)), 0.0f};
        case ControlId::mouse_position:
            return mouse().position();
        case ControlId::mouse_delta:
            return mouse().delta();
        case ControlId::keyboard_key:
            return {button_value(keyboard().held(control.key)), 0.0f};
        case ControlId::joystick_stick:
            return stick;
        case ControlId::joystick_stick_up:
            // Each half axis drops the opposite side: with stick.y at -0.4, up reads 0 and down
            // reads 0.4.
            return {std::max(stick.y, 0.0f), 0.0f};
        case ControlId::joystick_stick_down:
            return {std::max(-stick.y, 0.0f), 0.0f};
        case ControlId::joystick_stick_left:
            return {std::max(-stick.x, 0.0f), 0.0f};
        case ControlId::joystick_stick_right:
            return {std::max(stick.x, 0.0f), 0.0f};
    }
    // Every enumerator returns from the switch, so this is reached only by an id outside the
    // enumeration.
    return glm::vec2(0.0f);
}

}  // namespace eng::input
