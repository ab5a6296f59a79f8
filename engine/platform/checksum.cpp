/*
 * Computes the checksum one byte at a time through a 256-entry table built at compile time.
 */
#include "engine/platform/checksum.h"

#include <array>

namespace eng {
namespace {

constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    // Undoes the final complement of an earlier call, so a checksum can be continued; a start of 0
    // becomes all ones.
    crc = ~crc;
    for (const std::uint8_t b : bytes) crc = crc_table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t crc32(std::string_view text, std::uint32_t crc) {
    return crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, crc);
}

}  // namespace eng
