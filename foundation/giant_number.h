#pragma once
/// Short text for very large numbers: 1550 → "1.5K", 2,340,000 → "2.3M", 7e21 → "7.0aK".
#include <array>
#include <string>
#include <string_view>

namespace Tarnwick::Utils {

struct GiantNumber {
    /// "" then "a" … "z": the suffixes of the numbers beyond 10^18.
    static const std::array<std::string_view, 27> alphabet;

    static std::string Convert(double number) { return Convert(number, 0); }
    static std::string Convert(double number, int iteration);
};

}  // namespace Tarnwick::Utils
