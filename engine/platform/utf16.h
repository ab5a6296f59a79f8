#pragma once
/// UTF-8 decoding and UTF-8 to UTF-16 conversion.
#include <string>
#include <string_view>

namespace eng::text {

/// The character starting at byte `i` of UTF-8 text, advancing `i` past it. A byte that does not
/// begin a valid sequence (overlong, surrogate, beyond U+10FFFF, cut short) gives U+FFFD and
/// advances by one. `i` must be below `utf8.size()`.
char32_t next_code_point(std::string_view utf8, std::size_t& i);

/// The UTF-16 code units of UTF-8 text: characters beyond U+FFFF become surrogate pairs. Each byte
/// that does not belong to a valid sequence becomes U+FFFD (see `next_code_point`).
std::u16string to_utf16(std::string_view utf8);

}  // namespace eng::text
