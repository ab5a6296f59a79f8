#pragma once
/// Number text in the platform's rules, with the separators of the current culture.
///
/// General forms round correctly to their number of significant digits. Custom patterns first take
/// 15 significant digits of a double (7 of a float, all of an integer) and then round that digit
/// string half away from zero to the pattern's decimals, so 0.15 with "0.0" gives "0.2".
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace eng::text {

/// A composite pattern that cannot be applied (bad brace, missing argument, unknown specifier).
class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Decimal text of an integer: "-42". The culture plays no part.
std::string format_int(std::int64_t value);

/// General form of a float with at most 7 significant digits, trailing zeros dropped: "0.75",
/// "0.3333333", "100". Exponent form when the decimal exponent is 7 or more or below -4:
/// "1.234568E+07", "1E-05". "-0" for negative zero; "NaN", "Infinity", "-Infinity".
std::string format_float_g7(float value);

/// The same general form with 15 significant digits: "0.1", "1E+15", "3.14159265358979".
std::string format_double(double value);

/// Custom numeric pattern: digit placeholders '0' (always written) and '#' (written when
/// significant), '.' (the culture's decimal separator), ',' between placeholders (group separators
/// every three digits) or just before the '.' or the end of the placeholders (divide by 1000 each),
/// '%' (multiply by 100), text in quotes or after '\' and every other character written as is, and
/// up to three sections "positive;negative;zero". Examples: "0.0M", "0.##k", "#,0", "00.0",
/// "0.000". A value that rounds to zero has no minus sign. Exponent notation is not supported ('E'
/// is literal text). An empty pattern gives the general form.
std::string format_custom(double value, std::string_view pattern);
/// A float takes 7 significant digits before the pattern rounds it.
std::string format_custom(float value, std::string_view pattern);
/// An integer keeps all its digits.
std::string format_custom(std::int64_t value, std::string_view pattern);
/// Every other integer type goes through the 64-bit form.
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t>)
std::string format_custom(T value, std::string_view pattern) {
    return format_custom(static_cast<std::int64_t>(value), pattern);
}

/// Decimal text left-padded with '0' to at least `min_digits` digits, the sign in front:
/// (1, 2) -> "01", (100, 2) -> "100", (-1, 2) -> "-01".
std::string format_int_padded(std::int64_t value, int min_digits);

/// Upper-case hexadecimal, left-padded with '0' to at least `min_digits` digits:
/// (0xFF8000, 6) -> "FF8000", (255, 6) -> "0000FF".
std::string format_hex(std::uint32_t value, int min_digits = 6);

/// One argument of a composite pattern: integers, floats (general form with 7 digits), doubles
/// (15 digits) and text. Text arguments are viewed, not copied: they must outlive the call.
struct FormatArg {
    /// The argument as given; every integer type is widened to 64 bits.
    std::variant<std::int64_t, float, double, std::string_view> value;

    /// Implicit from every integer, float, double and text type (not from bool, to keep a flag
    /// from printing as a number by mistake).
    FormatArg(int v) : value(std::int64_t{v}) {}
    FormatArg(long v) : value(std::int64_t{v}) {}
    FormatArg(long long v) : value(std::int64_t{v}) {}
    FormatArg(unsigned v) : value(std::int64_t{v}) {}
    FormatArg(unsigned long v) : value(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned long long v) : value(static_cast<std::int64_t>(v)) {}
    FormatArg(bool) = delete;
    FormatArg(float v) : value(v) {}
    FormatArg(double v) : value(v) {}
    FormatArg(std::string_view v) : value(v) {}
    FormatArg(const char* v) : value(std::string_view(v)) {}
    FormatArg(const std::string& v) : value(std::string_view(v)) {}
};

/// Composite formatting: "{0} of {1}" with the arguments in order. An item is
/// "{index[,width][:pattern]}": a positive width right-aligns in that many characters, a negative
/// one left-aligns; a pattern is a custom numeric pattern applied to a number argument. "{{" and
/// "}}" write braces. Throws `FormatError` naming the pattern and the problem: a brace out of
/// place, an index without argument, or a standard specifier such as "F2" (not supported).
std::string format_composite(std::string_view pattern, std::initializer_list<FormatArg> args);

/// `format_composite` with the arguments listed: `compose("{0} of {1}", 3, 5)`.
template <class... Args>
std::string compose(std::string_view pattern, const Args&... args) {
    return format_composite(pattern, {FormatArg(args)...});
}

/// Integer text in the current culture: optional white space, an optional sign, decimal digits.
/// Empty when the text is anything else or outside the 32-bit range.
std::optional<std::int32_t> parse_int(std::string_view text);

/// Float text in the current culture: optional white space, sign, digits with the culture's decimal
/// separator, an optional exponent ("1,5" is 1.5 in a decimal-comma culture), or "NaN",
/// "Infinity", "-Infinity". Group separators are not accepted. Empty when the text is anything
/// else or beyond the float range; values below it become zero.
std::optional<float> parse_float(std::string_view text);

}  // namespace eng::text
