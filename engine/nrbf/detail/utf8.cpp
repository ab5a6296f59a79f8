/*
 * Validates and repairs UTF-8. One function classifies the sequence at a position, giving either
 * its length or the length of the broken prefix, and both the yes-or-no check and the repair walk
 * the text with it. The repair runs the check first, so well-formed text is copied in one piece
 * and only broken text is rebuilt step by step.
 */
#include "engine/nrbf/detail/utf8.h"

#include <cstdint>
#include <cstring>

namespace eng::nrbf::detail {
namespace {

/// Length of the well-formed sequence starting at `i`, or 0 with `*bad` set to the length of the
/// maximal ill-formed prefix (at least 1).
std::size_t sequence_length(std::string_view s, std::size_t i, std::size_t* bad) {
    const auto b0 = static_cast<std::uint8_t>(s[i]);
    std::size_t n = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        // The narrowed second byte rules out overlong forms (after 0xE0 and 0xF0), surrogates
        // (after 0xED) and values past U+10FFFF (after 0xF4).
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        *bad = 1;
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t at = i + k;
        const auto b = at < s.size() ? static_cast<std::uint8_t>(s[at]) : std::uint8_t{0};
        const bool ok = at < s.size() && (k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF));
        // 0xE2 0x82 0x41 stops at k = 2, so two bytes count as one broken prefix and 0x41 is
        // looked at again as a character of its own.
        if (!ok) {
            *bad = k;
            return 0;
        }
    }
    return n;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // ASCII runs dominate save text; test eight bytes at a time.
        if (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            // A set top bit marks a non-ASCII byte, whatever the machine's byte order.
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<std::uint8_t>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t bad = 0;
        const std::size_t n = sequence_length(text, i, &bad);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

void append_sanitized_utf8(std::string& out, std::string_view text) {
    if (is_valid_utf8(text)) {
        out.append(text);
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<std::uint8_t>(text[i]) < 0x80) {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t bad = 0;
        const std::size_t n = sequence_length(text, i, &bad);
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append("\xEF\xBF\xBD");
            // The broken prefix is at least one byte long, so the loop always advances.
            i += bad;
        }
    }
}

}  // namespace eng::nrbf::detail
