#include "engine/input/key.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

// Cheat keys and shortcuts look their key up by name every frame: a sorted index makes that a
// binary search instead of a walk over every name.
std::optional<Key> key_from_name(std::string_view name) {
    static const std::array<std::uint16_t, key_count> by_name = [] {
        std::array<std::uint16_t, key_count> order{};
        for (std::size_t i = 0; i < key_count; ++i) order[i] = static_cast<std::uint16_t>(i);
        std::sort(order.begin(), order.end(), [](std::uint16_t a, std::uint16_t b) { return names[a] < names[b]; });
        return order;
    }();
    const auto at = std::lower_bound(by_name.begin(), by_name.end(), name,
                                     [](std::uint16_t i, std::string_view n) { return names[i] < n; });
    if (at == by_name.end() || names[*at] != name) return std::nullopt;
    return static_cast<Key>(*at);
}

}  // namespace eng::input
