#pragma once
// Private to the preference store: its entries and their file form.
//
// File form, a JSON object with one member per type, each key sorted:
//   {"version": 1, "int": {"a": 1}, "float": {"b": 0.75, "c": "NaN"}, "string": {"d": "x"}}
// Floats are written in their shortest exact form; not-finite floats as "NaN", "Infinity" and
// "-Infinity".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace eng::prefs::detail {

using Value = std::variant<std::int32_t, float, std::string>;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

/// Entries by key; lookups take string views without building a string.
using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

/// Writes the file text of a map, keeping the sorted order of its entries and their keys in JSON
/// form between calls: a flush after a changed value then neither sorts nor escapes keys.
class Encoder {
public:
    /// Call after any key is added or removed or changes type: the kept order is rebuilt.
    void invalidate() { stale_ = true; }

    /// The file text of `entries`. Text that is not valid UTF-8 is written with U+FFFD in place of
    /// the bad bytes; `bad_key` then receives the first such key.
    std::string encode(const Map& entries, std::string* bad_key = nullptr);
    /// The same text written into `out`, whose buffer is reused.
    void encode_into(std::string& out, const Map& entries, std::string* bad_key = nullptr);

private:
    struct Item {
        const Map::value_type* entry;
        std::string key_json;  // quoted and escaped
        bool key_clean;        // valid UTF-8
    };
    std::vector<Item> order_;  // by type, then key
    bool stale_ = true;
};

/// The file text of `entries` (a one-off `Encoder`).
std::string encode(const Map& entries, std::string* bad_key = nullptr);

/// The entries of file text. Throws std::runtime_error naming the problem (and the key, where one
/// is at fault).
Map decode(std::string_view text);

}  // namespace eng::prefs::detail
