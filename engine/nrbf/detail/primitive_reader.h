#pragma once
// Reading the primitive values of a stream. Their contents are never needed by the table, so they
// are checked and skipped. Internal.
#include <cstdint>
#include <string_view>

#include "engine/nrbf/detail/byte_reader.h"
#include "engine/nrbf/detail/format.h"

namespace eng::nrbf::detail {

/// A primitive type byte; 0, 4 (unused), 17 (null), 18 (string) and larger values are refused.
primitive_type read_primitive_type(byte_reader& in, std::string_view what);

/// Skips one value of type `p`.
void skip_primitive(byte_reader& in, primitive_type p);

/// Skips `count` values of type `p`; a count the remaining data cannot hold is refused before
/// anything is read.
void skip_primitives(byte_reader& in, primitive_type p, std::int64_t count);

}  // namespace eng::nrbf::detail
