#include "engine/input/key.h"

#include <array>

namespace eng::input {
namespace {

// clang-format off
constexpr std::array<std::string_view, key_count> names = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "upArrow", "downArrow", "leftArrow", "rightArrow",
    "escape", "space", "leftShift", "rightShift",
};
// clang-format on

}  // namespace

std::string_view key_name(Key key) {
    return names[static_cast<std::size_t>(key)];
}

std::optional<Key> key_from_name(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace eng::input
