#pragma once
/// The records of the save file: the table as an array of key/value pairs. Their class, member
/// names and member order are those of the file (see engine/nrbf for the binary form).
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/decode_result.h"
#include "persistence/save_table.h"

namespace Tarnwick::Utils {

struct StrKeyValuePair {
    std::string Key;
    std::string Value;
    StrKeyValuePair() = default;
    StrKeyValuePair(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
};

struct SerializableStrDict {
    /// Missing when the file holds no pairs array.
    std::optional<std::vector<StrKeyValuePair>> Pairs;

    SerializableStrDict() = default;
    /// One pair per table entry, in the table's order.
    explicit SerializableStrDict(const SaveSystem::SaveTable& table);
    /// What a reader found in a file.
    explicit SerializableStrDict(eng::nrbf::decode_result decoded);

    /// A new table filled from `Pairs` in order; none when `Pairs` is missing. A repeated key
    /// throws std::invalid_argument naming it.
    std::optional<SaveSystem::SaveTable> ToDict() const&;
    /// The same, moving the texts out of `Pairs`.
    std::optional<SaveSystem::SaveTable> ToDict() &&;
    /// The pairs in the stream's form (empty when missing).
    eng::nrbf::string_pairs ToStringPairs() const;
};

}  // namespace Tarnwick::Utils
