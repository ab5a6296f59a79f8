#pragma once
// Private to the number text code: a number as a string of significant decimal digits.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::text::detail {

/// value = 0.d1 d2 ... dn × 10^scale, sign apart. No leading zeros, no trailing zeros; zero has no
/// digits. 64 digits hold every integer and every precision used here.
struct DecimalDigits {
    char digits[64];
    int count = 0;
    int scale = 0;
    bool negative = false;

    std::string_view view() const { return {digits, static_cast<std::size_t>(count)}; }
    bool is_zero() const { return count == 0; }
};

/// A finite double correctly rounded to `precision` (1..40) significant digits.
DecimalDigits digits_of(double value, int precision);
/// Every digit of an integer.
DecimalDigits digits_of(std::int64_t value);

/// Rounds half away from zero so that no digit remains beyond `decimals` places after the point
/// (a negative count rounds to tens, hundreds...). A result of zero keeps the sign flag.
void round_to_decimals(DecimalDigits& d, int decimals);

/// "NaN", "Infinity", "-Infinity" for a value that is not finite; empty otherwise.
std::string_view non_finite_text(double value);

/// General form with `precision` significant digits in the current culture.
std::string general_form(const DecimalDigits& d, int precision);

}  // namespace eng::text::detail
