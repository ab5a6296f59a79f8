#pragma once
/// The outcome of reading a table back from the binary or the readable form.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/nrbf/string_pairs.h"

namespace eng::nrbf {

/// Why a stream or text was refused, and where.
struct decode_error {
    /// What is wrong, naming the record, object id or JSON path concerned.
    std::string message;
    /// Byte offset in the input where the problem was found; empty when no offset applies (a JSON
    /// value of the wrong type is named by its path instead).
    std::optional<std::size_t> offset;

    /// The message followed by " (at byte N)" when the offset is known.
    std::string to_string() const;
};

/// The pairs read from an input, or the reason they could not be read. When `error` is set,
/// `pairs` is empty and `has_pairs_array` is false: nothing half-read is handed out.
struct decode_result {
    /// The table in input order; shared strings are copied into each pair that uses them.
    string_pairs pairs;
    /// False when the root holds no pairs array (a null or absent `Pairs`), which reads as an empty
    /// table; true for a present array, even an empty one.
    bool has_pairs_array = false;
    /// Set when the input was refused.
    std::optional<decode_error> error;

    /// True when the input was read.
    bool ok() const noexcept { return !error.has_value(); }
};

}  // namespace eng::nrbf
