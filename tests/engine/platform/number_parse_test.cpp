/*
 * Checks that text is read back into numbers strictly: the whole text has to be a number, and
 * anything else gives an empty optional instead of a partial or clamped value. Floats follow the
 * current culture's decimal separator, and the last test feeds formatter output back through the
 * parser.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/culture.h"
#include "engine/platform/number_format.h"

namespace {

namespace text = eng::text;

// Spaces around the number and a leading sign are accepted, but not group separators, fractions or
// a space after the sign. 2147483648 is one past the largest 32-bit value and fails.
TEST(NumberParse, Integers) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"42", 42},   {" -7 ", -7},        {"+3", 3},         {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},  {"-2147483649", std::nullopt}, {"99999999999999999999", std::nullopt},
        {"", std::nullopt},   {"-", std::nullopt},   {"1.5", std::nullopt},  {"1,000", std::nullopt},
        {"0x10", std::nullopt}, {"12a", std::nullopt}, {"- 1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(text::parse_int(c.text), c.value) << '"' << c.text << '"';
}

// The two ends of the range differ: 1e-50 is too small for a float and becomes 0, while 1e39 is
// too large and gives no value, although the word Infinity is accepted.
TEST(NumberParse, FloatsInTheInvariantCulture) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"1.5", 1.5f},    {"-0.75", -0.75f},   {"1E-05", 1e-5f},  {"1.234568E+07", 12345680.0f},
        {" 2 ", 2.0f},    {".5", 0.5f},        {"5.", 5.0f},      {"+3e2", 300.0f},
        {"Infinity", std::numeric_limits<float>::infinity()}, {"-Infinity", -std::numeric_limits<float>::infinity()},
        {"1e-50", 0.0f},  {"1e39", std::nullopt}, {"abc", std::nullopt}, {"1.5.2", std::nullopt},
        {"1,5", std::nullopt}, {"", std::nullopt},  {".", std::nullopt},  {"1e", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(text::parse_float(c.text), c.value) << '"' << c.text << '"';
    // NaN is unequal to itself, so it can't be a row in the table above.
    EXPECT_TRUE(std::isnan(*text::parse_float("NaN")));
}

TEST(NumberParse, FloatsInADecimalCommaCulture) {
    text::set_current_culture(text::Culture::decimal_comma());
    EXPECT_EQ(text::parse_float("1,5"), 1.5f);
    EXPECT_EQ(text::parse_float("-0,75"), -0.75f);
    // Here the point is the group separator, and parsing rejects it instead of skipping it.
    EXPECT_EQ(text::parse_float("1.5"), std::nullopt);
    EXPECT_EQ(text::parse_int("1.000"), std::nullopt);
}

TEST(NumberParse, GeneralFormReadsBackRoundedToSevenDigits) {
    for (bool comma : {false, true}) {
        text::set_current_culture(comma ? text::Culture::decimal_comma() : text::Culture::invariant());
        for (float f : {0.75f, 1.0f / 3.0f, 123456.789f, 12345678.9f, -1e-7f, 3.40282347e38f, 1e-45f}) {
            const auto back = text::parse_float(text::format_float_g7(f));
            ASSERT_TRUE(back.has_value()) << text::format_float_g7(f);
            // The texts are compared because seven digits can't always restore the same float:
            // 123456.789f prints as 123456.8, which reads back as a slightly different number.
            EXPECT_EQ(text::format_float_g7(*back), text::format_float_g7(f));
            EXPECT_NEAR(*back, f, std::fabs(f) * 1e-6f);
        }
    }
}

}  // namespace
