/*
 * Turns a textual control path into a write to the joystick's stick, and logs and refuses a path
 * that leads anywhere else.
 */
#include "engine/input/on_screen_control.h"

#include <fmt/format.h>

#include "engine/input/control.h"
#include "engine/input/devices.h"
#include "engine/platform/log.h"

namespace eng::input {

bool send_value_to_control(std::string_view control_path, glm::vec2 value) {
    const std::optional<Control> control = parse_control_path(control_path);
    // An unparsable path leaves the optional empty, so that is tested before `control->id` is
    // read.
    if (!control || control->id != ControlId::joystick_stick) {
        log::error(
            fmt::format("[input] send_value_to_control: '{}' is not a writable two-axis control "
                        "(expected \"{}\")",
                        control_path, default_stick_path));
        return false;
    }
    joystick().set_stick(value);
    return true;
}

}  // namespace eng::input
