#pragma once
/// Reading a table back from an MS-NRBF (.NET Remoting binary format) stream.
#include <cstdint>
#include <span>

#include "engine/nrbf/decode_result.h"
#include "engine/nrbf/string_pairs.h"

namespace eng::nrbf {

/// Decodes any valid stream of the table's object graph (see `graph_names`), as this module's
/// encoder writes it or as another writer may lay it out: pairs as full class records or as
/// class-with-id records, written inline or referenced; the array as a general array record or a
/// single-dimension object array; strings as string records, as references to strings written
/// earlier or later, or null. Records may come in any order the format permits.
///
/// Null handling: a null `Pairs` reads as an empty table with `has_pairs_array` false; a null
/// `Value` reads as the empty text; a null `Key` or a null array element is an error. Invalid UTF-8
/// in a string reads as U+FFFD. Repeated keys are returned as they are.
///
/// Strict: an unknown or misplaced record, truncated data, a bad length, a wrong class or member
/// name, a reference to a missing object, a reference cycle, a count larger than the data, bytes
/// after the end record or a table of more than 16 times the stream's size (from shared strings)
/// give an error with the byte offset. Never reads outside `bytes`; memory use is bounded by a
/// small multiple of the input size. Throws nothing but `std::bad_alloc`.
decode_result decode_string_pairs(std::span<const std::uint8_t> bytes, const graph_names& names = {});

}  // namespace eng::nrbf
