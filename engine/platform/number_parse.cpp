// Reading number text in the current culture.
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/culture.h"
#include "engine/platform/number_format.h"

namespace eng::text {
namespace {

// A fixed ASCII set, so the process locale has no influence on what gets trimmed.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view t) {
    while (!t.empty() && is_space(t.front())) t.remove_prefix(1);
    while (!t.empty() && is_space(t.back())) t.remove_suffix(1);
    return t;
}

// Folds ASCII letters alone; other bytes must match exactly.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Roughly the decimal exponent of plain number text ("-123.4e5" -> 8), saturating: positive for
// magnitudes of at least 1, zero or negative below.
long long decimal_magnitude(std::string_view plain) {
    // `front()` needs non-empty text, which `parse_float` ensures by demanding a mantissa digit
    // first. "0.0012e-3" traces as position 0, two leading zeros and exponent -3, giving -5.
    std::size_t i = plain.front() == '-' ? 1 : 0;
    long long position = 0;  // digits before the point, after leading zeros
    bool seen_nonzero = false;
    long long leading_zeros = 0;
    for (; i < plain.size() && is_digit(plain[i]); ++i) {
        // Zeros count once a non-zero digit has been seen: "100" gives 3 and "007" gives 1.
        if (plain[i] != '0' || seen_nonzero) seen_nonzero = true, ++position;
    }
    if (i < plain.size() && plain[i] == '.') {
        for (++i; i < plain.size() && is_digit(plain[i]); ++i) {
            if (seen_nonzero) continue;
            if (plain[i] == '0') ++leading_zeros;
            else seen_nonzero = true;
        }
    }
    // A mantissa of zeros is zero whatever its exponent, so it must not look large.
    if (!seen_nonzero) return 0;
    long long exponent = 0;
    if (i < plain.size() && plain[i] == 'e') {
        std::string_view e = plain.substr(i + 1);
        const bool minus = !e.empty() && e.front() == '-';
        if (!e.empty() && (e.front() == '-' || e.front() == '+')) e.remove_prefix(1);
        // Stops growing once past 100000, so a very long exponent cannot overflow.
        for (char c : e) exponent = exponent > 100000 ? exponent : exponent * 10 + (c - '0');
        if (minus) exponent = -exponent;
    }
    return (position > 0 ? position : -leading_zeros) + exponent;
}

}  // namespace

std::optional<std::int32_t> parse_int(std::string_view text) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Checked up front because `from_chars` would accept the leading part of "12a" and stop there.
    // This also refuses a second sign.
    for (char c : text) {
        if (!is_digit(c)) return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Fails when the digits exceed even 64 bits; the 32-bit limit is tested next.
    if (res.ec != std::errc{}) return std::nullopt;
    // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
    // The negation below is done in 64 bits, where that magnitude fits.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit) return std::nullopt;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

std::optional<float> parse_float(std::string_view text) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Tested after the sign is removed, so "-NaN" and "+nan" also give NaN.
    if (equals_ignoring_case(text, "NaN")) return std::numeric_limits<float>::quiet_NaN();
    if (equals_ignoring_case(text, "Infinity")) {
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    // Rewrite into the one form `from_chars` reads: digits, '.', digits, 'e', sign, digits.
    const std::string& point = current_culture().decimal_separator;
    std::string plain;
    plain.reserve(text.size() + 1);
    // A '+' is dropped, since `from_chars` does not take one in front of a number.
    if (negative) plain += '-';
    std::size_t i = 0;
    int mantissa_digits = 0;
    while (i < text.size() && is_digit(text[i])) plain += text[i++], ++mantissa_digits;
    // The separator may be longer than one byte, so it is compared as a string. With a decimal
    // comma "1,5" is rewritten to "1.5", whereas "1.5" stops at its point and fails the end check
    // below.
    if (text.substr(i, point.size()) == point) {
        i += point.size();
        plain += '.';
        while (i < text.size() && is_digit(text[i])) plain += text[i++], ++mantissa_digits;
    }
    // Refuses empty text, a lone sign and a lone separator, while ".5" and "5." still pass.
    if (mantissa_digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        int exponent_digits = 0;
        while (i < text.size() && is_digit(text[i])) plain += text[i++], ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
    }
    // Whatever is left over, such as a group separator or a unit, refuses the whole text.
    if (i != text.size()) return std::nullopt;

    float value = 0;
    const char* first = plain.data();
    const char* last = first + plain.size();
    auto res = std::from_chars(first, last, value);
    // `from_chars` reports both ends of the range with this one error and leaves `value`
    // unchanged, so the text has to tell them apart. "1e-60" has magnitude 1 - 60 = -59 and
    // becomes zero; "1e60" has 61 and is refused. The sign is kept on the zero.
    if (res.ec == std::errc::result_out_of_range) {
        // Too large is refused; too small is zero.
        return decimal_magnitude(plain) <= 0 ? std::optional<float>(negative ? -0.0f : 0.0f) : std::nullopt;
    }
    if (res.ec != std::errc{} || res.ptr != last) return std::nullopt;
    return value;
}

}  // namespace eng::text
