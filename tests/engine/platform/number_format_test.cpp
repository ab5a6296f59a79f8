/*
 * Pins down how numbers become text: general forms, custom patterns, padding, hex and composite
 * strings with numbered placeholders. Most tests compare a value with the exact text expected. The
 * decimal and group separators come from a current culture, which is shared state and not an
 * argument, so setting it changes what later calls to the same functions return. Bad input is
 * reported by exceptions: FormatError for a malformed composite string, std::invalid_argument for
 * an empty decimal separator.
 */
#include "engine/platform/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/culture.h"

namespace {

namespace text = eng::text;
constexpr float inf = std::numeric_limits<float>::infinity();

// The value is rounded to seven significant digits and trailing zeros are dropped. Exponent form
// starts at 1E+07 and below 0.0001, so 9999999 stays plain, while 12345678 becomes 1.2345678 times
// ten to the seventh, rounded to 1.234568E+07. The sign of negative zero is kept.
TEST(NumberFormat, FloatGeneralFormWithSevenDigits) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.75f, "0.75"},         {1.0f / 3.0f, "0.3333333"},  {12345678.0f, "1.234568E+07"},
        {100.0f, "100"},         {0.0f, "0"},                 {-0.0f, "-0"},
        {9999999.0f, "9999999"}, {1e7f, "1E+07"},             {16777216.0f, "1.677722E+07"},
        {0.0001f, "0.0001"},     {0.00001f, "1E-05"},         {1.5e-5f, "1.5E-05"},
        {0.1f, "0.1"},           {-2.5f, "-2.5"},             {123456.7f, "123456.7"},
        {1.17549435e-38f, "1.175494E-38"}, {3.40282347e38f, "3.402823E+38"}, {1e-45f, "1.401298E-45"},
        {2.0f / 3.0f, "0.6666667"},  // rounded, not cut
        {std::nanf(""), "NaN"},  {inf, "Infinity"},            {-inf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::format_float_g7(c.value), c.text) << c.text;
}

// Same form with fifteen digits: 123456789012345 just fits and stays plain, while the sixteen
// digits of 1234567890123456 are rounded to 1.23456789012346E+15.
TEST(NumberFormat, DoubleGeneralFormWithFifteenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},   {999.0, "999"},         {-5000.0, "-5000"},       {1.0 / 3.0, "0.333333333333333"},
        {1e15, "1E+15"}, {123456789012345.0, "123456789012345"}, {1234567890123456.0, "1.23456789012346E+15"},
        {2.5, "2.5"},   {1e-5, "1E-05"},        {1e100, "1E+100"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::format_double(c.value), c.text) << c.text;
}

// Halves round away from zero, on the decimal digits and not the binary value: 0.15 is stored
// slightly below 0.15 yet gives 0.2. A comma right after the last integer digit divides by 1000,
// so 1234567 with "0,,.0" is 1.234567 and prints 1.2; a percent sign multiplies by 100. Sections
// split by semicolons serve positive, negative and zero values. The negative section adds no minus
// of its own, and an empty one falls back to the first section with the sign. A negative value
// that rounds to zero loses its sign.
TEST(NumberFormat, CustomPatterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {9999, "#,0", "9,999"},           {1234567, "#,0", "1,234,567"},   {-1234, "#,0", "-1,234"},
        {0, "#,0", "0"},                  {12.34, "0.##k", "12.34k"},      {12.0, "0.##k", "12k"},
        {123.456, "0.0k", "123.5k"},      {1.5, "0.##M", "1.5M"},          {250, "0.0M", "250.0M"},
        {0.15, "0.0", "0.2"},             {2.5, "0", "3"},                 {-2.5, "0", "-3"},
        {1.0005, "0.000", "1.001"},       {5, "0.000", "5.000"},           {5, "00.0", "05.0"},
        {29.97, "00.0", "30.0"},          {123.4, "00.0", "123.4"},        {9.96, "0.0", "10.0"},
        {0.5, "#.##", ".5"},              {0, "#", ""},                    {-0.01, "0.0", "0.0"},
        {1234.5, "0,000.00", "1,234.50"}, {5, "0,000", "0,005"},           {1234567, "0,,.0", "1.2"},
        {1500, "0,", "2"},                {0.256, "0%", "26%"},            {5, "'#'0", "#5"},
        {5, "\\#0", "#5"},                {5, "0 \"items\"", "5 items"},   {-5, "0;(0)", "(5)"},
        {0, "0;(0);zero", "zero"},        {7, "0;(0);zero", "7"},          {-5, "0;;zero", "-5"},
        {1e20, "0", "100000000000000000000"}, {0.004, "0.00", "0.00"},    {0.005, "0.00", "0.01"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::format_custom(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    // NaN ignores the pattern, and an empty pattern means the general form.
    EXPECT_EQ(text::format_custom(std::nan(""), "0.0"), "NaN");
    EXPECT_EQ(text::format_custom(0.1, ""), "0.1");
}

TEST(NumberFormat, CustomPatternsOfFloatsAndIntegers) {
    EXPECT_EQ(text::format_custom(0.15f, "0.0"), "0.2");  // 7 digits first: 0.1500000
    EXPECT_EQ(text::format_custom(5.0f, "0.000"), "5.000");
    EXPECT_EQ(text::format_custom(9999, "#,0"), "9,999");
    EXPECT_EQ(text::format_custom(-5000, "#,0"), "-5,000");
    // The magnitude of this value is one more than the largest int64, so negating it as a signed
    // number would overflow.
    EXPECT_EQ(text::format_custom(std::numeric_limits<std::int64_t>::min(), "#,0"), "-9,223,372,036,854,775,808");
    // Integers must not pass through the fifteen-digit double form, which would lose the last
    // three of these eighteen digits.
    EXPECT_EQ(text::format_custom(123456789012345678LL, "0"), "123456789012345678");  // all digits kept
}

TEST(NumberFormat, DecimalCommaCulture) {
    text::set_current_culture(text::Culture::decimal_comma());
    EXPECT_EQ(text::format_float_g7(0.75f), "0,75");
    EXPECT_EQ(text::format_float_g7(1.5e-5f), "1,5E-05");
    EXPECT_EQ(text::format_double(2.5), "2,5");
    EXPECT_EQ(text::format_custom(9999, "#,0"), "9.999");
    EXPECT_EQ(text::format_custom(1.5, "0.##M"), "1,5M");
    EXPECT_EQ(text::format_custom(1234.5, "#,0.0"), "1.234,5");
    // The first string is the decimal separator, the second the group separator.
    text::set_current_culture({"\xC2\xB7", "\xE2\x80\xAF"});  // separators of several bytes
    // The literal is split because a hex escape takes in all hex digits that follow, so the digits
    // 234 would otherwise become part of the last escape.
    EXPECT_EQ(text::format_custom(1234.5, "#,0.0"), "1\xE2\x80\xAF" "234\xC2\xB7" "5");
    EXPECT_THROW(text::set_current_culture({"", ","}), std::invalid_argument);
}

// The width counts digits without the sign, so -1 at width 2 is -01, and longer numbers are not
// cut. Hex is padded to six digits but may grow beyond them.
TEST(NumberFormat, PaddingAndHex) {
    EXPECT_EQ(text::format_int_padded(1, 2), "01");
    EXPECT_EQ(text::format_int_padded(0, 2), "00");
    EXPECT_EQ(text::format_int_padded(100, 2), "100");
    EXPECT_EQ(text::format_int_padded(-1, 2), "-01");
    EXPECT_EQ(text::format_hex(0xFF8000), "FF8000");
    EXPECT_EQ(text::format_hex(255), "0000FF");
    EXPECT_EQ(text::format_hex(0x1234567), "1234567");
    EXPECT_EQ(text::format_int(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberFormat, CompositeFormatting) {
    const std::string owned = "done";
    EXPECT_EQ(text::compose("{0}", 5), "5");
    EXPECT_EQ(text::compose("{0} of {1}", 3, 5), "3 of 5");
    EXPECT_EQ(text::compose("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(text::compose("{0} / {1} / {2}", 0.75f, 0.1, owned), "0.75 / 0.1 / done");
    EXPECT_EQ(text::compose("{0:0.0}%", 2.25), "2.3%");
    // Doubled braces stand for literal ones: the first pair gives {, then {0} gives 1, then the
    // last pair gives }.
    EXPECT_EQ(text::compose("{{{0}}}", 1), "{1}");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(text::compose("[{0,4}][{0,-4}]", 5), "[   5][5   ]");
    EXPECT_EQ(text::compose("no items"), "no items");
    // In order: an index past the arguments, an unclosed item, a stray closing brace, an index
    // that is no number, an unsupported format, a width that is no number, and an empty item.
    for (const char* bad : {"{1}", "{0", "}", "{a}", "{0:F2}", "{0,x}", "{}"}) {
        EXPECT_THROW(text::compose(bad, 1), text::FormatError) << bad;
    }
    try {
        text::compose("value {3}", 1);
    } catch (const text::FormatError& e) {
        // The message has to quote the whole format string, so that the faulty text can be found
        // from the error alone.
        EXPECT_NE(std::string(e.what()).find("value {3}"), std::string::npos) << e.what();
    }
}

}  // namespace
