/*
 * Turns a key into its text name through a table indexed by the enum's number.
 */
#include "engine/window/window_event.h"

#include <iterator>

namespace eng::window {

std::string_view key_name(Key key) {
    static constexpr std::string_view names[] = {
        "unknown",
        "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
        "digit_0", "digit_1", "digit_2", "digit_3", "digit_4",
        "digit_5", "digit_6", "digit_7", "digit_8", "digit_9",
        "up", "down", "left", "right",
        "escape", "space", "enter", "tab", "backspace", "shift", "control", "backquote",
    };
    // Checks the count only: a new key's name must also sit at the key's enum position.
    static_assert(std::size(names) == static_cast<std::size_t>(Key::backquote) + 1);
    const auto index = static_cast<std::size_t>(key);
    // A number outside the table reads as "unknown".
    return index < std::size(names) ? names[index] : names[0];
}

}  // namespace eng::window
