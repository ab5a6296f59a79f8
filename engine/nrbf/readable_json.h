#pragma once
/// The readable rendering of a table, used in logs and as the readable file form:
/// {"Pairs": [{"Key": ..., "Value": ...}, ...]}
#include <string>
#include <string_view>

#include "engine/nrbf/decode_result.h"
#include "engine/nrbf/string_pairs.h"

namespace eng::nrbf {

/// The table as indented JSON (four spaces per level), pairs in order, members `Key` then `Value`.
/// An invalid UTF-8 sequence is rendered as U+FFFD.
std::string to_readable_json(const string_pairs& pairs);

/// Reads the readable form. `Pairs` absent or null gives an empty table with `has_pairs_array`
/// false; a null `Value` reads as the empty text. A syntax error (with its byte offset), a root
/// that is not an object, a `Pairs` that is not an array, or a pair whose `Key` is missing or not a
/// string, or whose `Value` is missing or neither a string nor null, is an error naming the JSON
/// path. Members other than these are ignored.
decode_result from_readable_json(std::string_view text);

}  // namespace eng::nrbf
