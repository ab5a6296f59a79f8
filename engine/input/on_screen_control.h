#pragma once
/// The entry point of on-screen controls (a joystick widget, a virtual button): they write their
/// value into a control of a virtual device, named by a control path.
#include <string_view>

#include <glm/vec2.hpp>

namespace eng::input {

/// The stick of the virtual joystick, the control on-screen joysticks write by default.
inline constexpr std::string_view default_stick_path = "<Joystick>/stick";

/// Writes `value` into the two-axis control at `control_path` of a virtual device; it is seen at
/// the next `begin_frame()`. Only "<Joystick>/stick" is writable: any other path logs an error
/// naming it, writes nothing and returns false.
bool send_value_to_control(std::string_view control_path, glm::vec2 value);

}  // namespace eng::input
