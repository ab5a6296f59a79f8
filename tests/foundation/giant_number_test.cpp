/*
 * Checks the text GiantNumber::Convert gives for sample values: the scaled value is cut, not
 * rounded, to one decimal, so 1999.99 reads 1.9K, while 999, 0.5 and -5000 get no suffix.
 */
#include "foundation/giant_number.h"

#include <gtest/gtest.h>

namespace {

using Tarnwick::Utils::GiantNumber;

TEST(GiantNumber, AbbreviatesByRangeTruncatingTheTenth) {
    const struct {
        double number;
        const char* text;
    } cases[] = {{999, "999"},      {1000, "1.0K"},   {1550, "1.5K"},    {1999.99, "1.9K"},
                 {2340000, "2.3M"}, {5e9, "5.0B"},    {1.25e12, "1.2T"}, {3e15, "3.0Q"},
                 {7e21, "7.0aK"},   {-5000, "-5000"}, {0.5, "0.5"}};
    for (const auto& c : cases)
        EXPECT_EQ(GiantNumber::Convert(c.number), c.text) << c.number;
}

}  // namespace
