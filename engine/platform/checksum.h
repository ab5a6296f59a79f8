#pragma once
/// CRC-32 with the IEEE polynomial (the checksum of zip, PNG and Ethernet): it detects every
/// change of up to three bits and every burst of up to 32, and almost any other damage.
#include <cstdint>
#include <span>
#include <string_view>

namespace eng {

/// The CRC-32 of `bytes`, continuing the checksum `crc` of what came before (0 to start):
/// crc32(b, crc32(a)) == crc32(a followed by b).
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

/// `crc32` of text, byte for byte.
std::uint32_t crc32(std::string_view text, std::uint32_t crc = 0);

}  // namespace eng
