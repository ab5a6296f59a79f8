/*
 * Turns numbers into text, for floating-point values by way of a decimal form: a sign, a run of
 * significant digits and a scale that places the decimal point. `digits_of` builds that form,
 * `round_to_decimals` shortens it and `general_form` writes it with the culture's decimal
 * separator. NaN and the infinities have no digits, so the float and double formatters deal with
 * them first. The plain integer, padded and hexadecimal formatters bypass the decimal form and the
 * culture.
 */
#include "engine/platform/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/platform/culture.h"
#include "engine/platform/decimal_digits.h"

namespace eng::text {
namespace detail {

// The digits read as 0.ddd times ten to the power `scale`. 123.45 at precision 15 prints as
// "1.23450000000000e+02", which becomes digits "12345", count 5, scale 3. The value must be finite
// and `precision` at least 1.
DecimalDigits digits_of(double value, int precision) {
    DecimalDigits d;
    d.negative = std::signbit(value);
    char buf[96];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                             precision - 1);
    const char* p = buf;
    const char* end = res.ptr;
    // "d[.ddd]e±xx"
    while (p < end && *p != 'e') {
        if (*p != '.') d.digits[d.count++] = *p;
        ++p;
    }
    int exponent = 0;
    // `from_chars` refuses a leading '+', so that sign is stepped over; a '-' is left for it to
    // read.
    if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    d.scale = d.count == 0 ? 0 : exponent + 1;
    return d;
}

DecimalDigits digits_of(std::int64_t value) {
    DecimalDigits d;
    d.negative = value < 0;
    // Magnitude in unsigned arithmetic, so the most negative value has one too.
    std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (magnitude == 0) return d;
    auto res = std::to_chars(d.digits, d.digits + sizeof d.digits, magnitude);
    d.count = static_cast<int>(res.ptr - d.digits);
    // Taken before the trailing zeros go, because they still count towards the magnitude: 1200
    // ends as digits "12" with scale 4.
    d.scale = d.count;
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

void round_to_decimals(DecimalDigits& d, int decimals) {
    // Number of stored digits that survive. 12.345 has scale 2, so one decimal keeps 3 digits, and
    // the '4' after them rounds down to 12.3.
    const int keep = d.scale + decimals;
    if (keep >= d.count) return;
    // The first dropped place lies left of the stored digits and is a zero, so the value rounds to
    // zero: 0.004 to one decimal has scale -2 and `keep` -1.
    if (keep < 0) {
        d.count = 0;
        d.scale = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') --i;
        // Every kept digit was a 9, or none was kept, so the carry makes a new leading 1. 9.96 to
        // one decimal becomes "1" with scale 2, which is 10; 0.05 becomes "1" with scale 0, which
        // is 0.1.
        if (i < 0) {
            d.digits[0] = '1';
            d.count = 1;
            ++d.scale;
        } else {
            ++d.digits[i];
            d.count = i + 1;
        }
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    if (d.count == 0) d.scale = 0;
}

std::string_view non_finite_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return {};
}

std::string general_form(const DecimalDigits& d, int precision) {
    std::string out;
    if (d.negative) out += '-';
    if (d.is_zero()) {
        out += '0';
        return out;
    }
    const std::string& point = current_culture().decimal_separator;
    const int exponent = d.scale - 1;
    // With precision 7, 1234567 has exponent 6 and stays plain, while 12345678 has 7 and takes the
    // exponent form. 0.0001 is the smallest power of ten still written plainly.
    if (exponent >= precision || exponent < -4) {
        out += d.digits[0];
        if (d.count > 1) {
            out += point;
            out.append(d.digits + 1, d.digits + d.count);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
        return out;
    }
    if (d.scale <= 0) {
        out += '0';
        out += point;
        // 0.00123 has scale -2: two zeros go between the point and "123".
        out.append(static_cast<std::size_t>(-d.scale), '0');
        out.append(d.digits, d.digits + d.count);
        return out;
    }
    if (d.count <= d.scale) {
        out.append(d.digits, d.digits + d.count);
        // Restores the zeros that were trimmed from a whole number: "12" with scale 4 gives
        // "1200".
        out.append(static_cast<std::size_t>(d.scale - d.count), '0');
        return out;
    }
    out.append(d.digits, d.digits + d.scale);
    out += point;
    out.append(d.digits + d.scale, d.digits + d.count);
    return out;
}

}  // namespace detail

std::string format_int(std::int64_t value) { return std::to_string(value); }

std::string format_float_g7(float value) {
    if (auto t = detail::non_finite_text(value); !t.empty()) return std::string(t);
    return detail::general_form(detail::digits_of(static_cast<double>(value), 7), 7);
}

std::string format_double(double value) {
    if (auto t = detail::non_finite_text(value); !t.empty()) return std::string(t);
    return detail::general_form(detail::digits_of(value, 15), 15);
}

std::string format_int_padded(std::int64_t value, int min_digits) {
    std::string digits = std::to_string(value);
    const bool negative = value < 0;
    const int have = static_cast<int>(digits.size()) - (negative ? 1 : 0);
    // The sign does not count as a digit, and the zeros go in behind it: -1 with two digits
    // becomes "-01".
    if (have < min_digits) digits.insert(negative ? 1 : 0, static_cast<std::size_t>(min_digits - have), '0');
    return digits;
}

std::string format_hex(std::uint32_t value, int min_digits) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value, 16);
    std::string out;
    const int have = static_cast<int>(res.ptr - buf);
    if (have < min_digits) out.append(static_cast<std::size_t>(min_digits - have), '0');
    // `to_chars` writes lower-case letters, so a to f are raised here.
    for (const char* p = buf; p < res.ptr; ++p) out += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
    return out;
}

}  // namespace eng::text
