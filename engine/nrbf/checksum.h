#pragma once
/// A checksum of a table as a stream carries it, so a reader can tell a damaged stream from a good
/// one even when the damage keeps the stream decodable (a bit flipped inside a string).
#include <cstdint>
#include <span>

#include "engine/nrbf/string_pairs.h"

namespace eng::nrbf {

/// CRC-32 of the pairs in order, each key and value preceded by its length (32-bit little-endian).
/// Text is counted as the stream holds it: an ill-formed UTF-8 sequence as the U+FFFD written for
/// it, so the checksum of a table equals that of the table decoded from its stream.
std::uint32_t pairs_checksum(std::span<const string_pair> pairs);

}  // namespace eng::nrbf
