/*
 * Decodes UTF-8 one character at a time and re-encodes it as UTF-16. `next_code_point` does all
 * the validation and moves the shared index on by at least one byte, so the loop in `to_utf16`
 * ends on any input.
 */
#include "engine/platform/utf16.h"

namespace eng::text {

char32_t next_code_point(std::string_view utf8, std::size_t& i) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    const unsigned char b = p[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) length = 2, cp = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0) length = 3, cp = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0) length = 4, cp = b & 0x07, min = 0x10000;
    // Tested before the loop so that no continuation byte is read past the end. A stray
    // continuation byte matches no lead pattern, leaves `length` at 0 and fails here.
    bool ok = length > 0 && i + static_cast<std::size_t>(length) <= n;
    for (int k = 1; ok && k < length; ++k) {
        const unsigned char c = p[i + static_cast<std::size_t>(k)];
        if ((c & 0xC0) != 0x80) ok = false;
        else cp = (cp << 6) | (c & 0x3F);
    }
    // `min` catches overlong forms: C0 80 decodes to 0, which is below 0x80.
    ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!ok) {
        ++i;
        return U'\uFFFD';
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

std::u16string to_utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = next_code_point(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into the pair D83D DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

}  // namespace eng::text
