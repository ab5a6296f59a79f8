/*
 * Turns held movement keys into a direction of length one or zero. Each axis is first reduced to
 * -1, 0 or 1, then both are normalized together.
 */
#include "characters/axis_input_receiver.h"

#include <glm/geometric.hpp>

#include "engine/data/fields.h"
#include "engine/input/devices.h"

namespace Tarnwick::Characters {

namespace {
using eng::input::Key;
// A raw axis: −1, 0 or 1 from its negative and positive keys (arrows and WASD).
float RawAxis(Key negative, Key negativeAlt, Key positive, Key positiveAlt) {
    const auto& k = eng::input::keyboard();
    const bool neg = k.held(negative) || k.held(negativeAlt);
    const bool pos = k.held(positive) || k.held(positiveAlt);
    // Opposite keys held together cancel out: 1 - 1 = 0.
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}
}  // namespace

glm::vec2 AxisInputReceiver::GetInput() {
    input = {RawAxis(Key::left_arrow, Key::a, Key::right_arrow, Key::d),
             RawAxis(Key::down_arrow, Key::s, Key::up_arrow, Key::w)};
    const float length = glm::length(input);
    // W and D give (1, 1) of length 1.414, which becomes about (0.707, 0.707), so diagonals are no
    // stronger than straight input. The threshold avoids dividing by zero when no key is held.
    input = length > 1e-5f ? input / length : glm::vec2(0.0f);
    return input;
}

}  // namespace Tarnwick::Characters

WK_ASSET(Tarnwick::Characters::InputReceiver, "Tarnwick.Characters.InputReceiver") {}
WK_ASSET(Tarnwick::Characters::AxisInputReceiver, "Tarnwick.Characters.AxisInputReceiver") {
    f.field("input", &Tarnwick::Characters::AxisInputReceiver::input);
}
