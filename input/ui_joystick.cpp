/*
 * Registers the stick's three rectangle references as data fields, so they can be filled in from
 * outside the code.
 */
#include "input/ui_joystick.h"

#include "engine/data/fields.h"
#include "engine/ui/rect_transform.h"

using Tarnwick::Inputs::UIJoystick;
WK_COMPONENT(UIJoystick, "Tarnwick.Inputs.UIJoystick") {
    f.field("background", &UIJoystick::background);
    f.field("handle", &UIJoystick::handle);
    f.field("baseRect", &UIJoystick::baseRect);
}
