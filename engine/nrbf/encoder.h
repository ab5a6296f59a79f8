#pragma once
/// Writing a table as an MS-NRBF (.NET Remoting binary format) stream.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/nrbf/string_pairs.h"

namespace eng::nrbf {

/// Encodes `pairs` as one complete stream, in this fixed record order: header (root id 1), the
/// library (id 2), the root class record (id 1) with a reference to the array, the array (id 3) of
/// `pairs.size()` references to the pairs (ids 4 … n+3), the first pair as a full class record and
/// every further pair as a class-with-id record (metadata id 4), each followed by its key and value
/// as new string records (ids from n+4 on, in writing order), then the end record.
/// Text is written as UTF-8; an invalid UTF-8 sequence is written as U+FFFD, so the stream is
/// always valid. The output depends only on the arguments.
std::vector<std::uint8_t> encode_string_pairs(const string_pairs& pairs, const graph_names& names = {});

/// Encodes the pairs of `pairs` followed by those of `more` as one table, without copying either
/// (a caller adding a pair or two to a large table).
std::vector<std::uint8_t> encode_string_pairs(std::span<const string_pair> pairs, std::span<const string_pair> more,
                                               const graph_names& names = {});

/// The same stream written into `out` (resized to it; its capacity is kept, so encoding a table
/// of about the same size again allocates nothing).
void encode_string_pairs_into(std::vector<std::uint8_t>& out, std::span<const string_pair> pairs,
                              std::span<const string_pair> more, const graph_names& names = {});

}  // namespace eng::nrbf
