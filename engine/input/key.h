#pragma once
/// The keys of the keyboard device and their control names ("w", "1", "upArrow", "leftShift").
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng::input {

// clang-format off
/// A keyboard key. The values are dense, from 0 to `key_count` - 1.
enum class Key : std::uint8_t {
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    digit0, digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9,
    up_arrow, down_arrow, left_arrow, right_arrow,
    escape, space, left_shift, right_shift,
};
// clang-format on

/// Number of keys in `Key`.
inline constexpr std::size_t key_count = static_cast<std::size_t>(Key::right_shift) + 1;

/// The key's name in control paths: "a" … "z", "0" … "9", "upArrow", "downArrow", "leftArrow",
/// "rightArrow", "escape", "space", "leftShift", "rightShift".
std::string_view key_name(Key key);

/// The key with that control name (exact spelling of `key_name`), or nothing.
std::optional<Key> key_from_name(std::string_view name);

/// A key named by text that is read every frame: the name is looked up again only when the text
/// changes.
class NamedKey {
public:
    std::optional<Key> get(std::string_view name) {
        if (!looked_up_ || name != name_) {
            name_.assign(name);
            key_ = key_from_name(name);
            looked_up_ = true;
        }
        return key_;
    }

private:
    std::string name_;
    std::optional<Key> key_;
    bool looked_up_ = false;
};

}  // namespace eng::input
