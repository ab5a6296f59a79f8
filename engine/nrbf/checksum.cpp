/*
 * Chains one CRC through the length and text of each key and value, repairing ill-formed text
 * first.
 */
#include "engine/nrbf/checksum.h"

#include <string>

#include "engine/nrbf/detail/utf8.h"
#include "engine/platform/checksum.h"

namespace eng::nrbf {
namespace {

std::uint32_t add_text(std::uint32_t crc, std::string_view text) {
    std::string repaired;
    // The repaired copy is declared outside this block because `text` goes on viewing it below.
    if (!detail::is_valid_utf8(text)) {
        detail::append_sanitized_utf8(repaired, text);
        text = repaired;
    }
    const auto n = static_cast<std::uint32_t>(text.size());
    const std::uint8_t length[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                    static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
    // Hashing the length first keeps the pairs "ab", "c" and "a", "bc" apart.
    return crc32(text, crc32(length, crc));
}

}  // namespace

std::uint32_t pairs_checksum(std::span<const string_pair> pairs) {
    std::uint32_t crc = 0;
    for (const string_pair& p : pairs) crc = add_text(add_text(crc, p.first), p.second);
    return crc;
}

}  // namespace eng::nrbf
