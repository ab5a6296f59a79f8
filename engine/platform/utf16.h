#pragma once
/// UTF-8 to UTF-16 conversion.
#include <string>
#include <string_view>

namespace eng::text {

/// The UTF-16 code units of UTF-8 text: characters beyond U+FFFF become surrogate pairs. Each byte
/// that does not belong to a valid sequence (overlong, surrogate, beyond U+10FFFF, cut short)
/// becomes U+FFFD.
std::u16string to_utf16(std::string_view utf8);

}  // namespace eng::text
