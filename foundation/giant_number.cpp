/*
 * Shortens a number to its whole part, one decimal digit and a unit letter. Each division by 1e18
 * adds one to `iteration`, which selects the letters placed before the unit. For example, 2.5e21
 * becomes 2500 with iteration 1 and is written as 2.5aK.
 */
#include "foundation/giant_number.h"

#include <cmath>

#include "engine/platform/number_format.h"

namespace Tarnwick::Utils {

const std::array<std::string_view, 27> GiantNumber::alphabet = {"",  "a", "b", "c", "d", "e", "f", "g", "h",
                                                                "i", "j", "k", "l", "m", "n", "o", "p", "q",
                                                                "r", "s", "t", "u", "v", "w", "x", "y", "z"};

std::string GiantNumber::Convert(double number, int iteration) {
    std::string suffix = std::string(alphabet[static_cast<std::size_t>(iteration / 27 % 27)]) +
                         std::string(alphabet[static_cast<std::size_t>(iteration % 27)]);
    if (number >= 1e18) return Convert(std::floor(number / 1e18), iteration + 1);
    if (number < 1000) return eng::text::format_double(number) + suffix;
    struct Unit {
        double divisor;
        const char* name;
    };
    static constexpr Unit units[] = {{1e15, "Q"}, {1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "K"}};
    // The units run from largest to smallest, so the first one that fits is the right one.
    for (const Unit& u : units) {
        if (number < u.divisor) continue;
        const double whole = std::floor(number / u.divisor);
        // The digit is cut off, not rounded: 1999 leaves a remainder of 999, which gives 9 and the
        // text 1.9K.
        const double tenth = std::floor(std::fmod(number, u.divisor) / (u.divisor / 10));
        return std::to_string(static_cast<long long>(whole)) + "." +
               std::to_string(static_cast<long long>(tenth)) + suffix + u.name;
    }
    return eng::text::format_double(number) + suffix;
}

}  // namespace Tarnwick::Utils
