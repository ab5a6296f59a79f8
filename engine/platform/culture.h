#pragma once
/// The number culture: the separators that number text is written and read with.
#include <string>

namespace eng::text {

/// Separators of a culture, as UTF-8 text (a separator may be more than one byte).
struct Culture {
    /// Between the whole and the fractional digits: "." in the invariant culture.
    std::string decimal_separator = ".";
    /// Between groups of three whole digits: "," in the invariant culture.
    std::string group_separator = ",";

    /// '.' and ','.
    static Culture invariant() { return {}; }
    /// A decimal-comma culture: ',' and '.'.
    static Culture decimal_comma() { return {",", "."}; }
};

/// The culture that formatting and parsing use. Invariant until `set_current_culture`; tests get
/// the invariant culture back after each test.
const Culture& current_culture();

/// Uses `culture` from now on. Empty separators are refused (std::invalid_argument).
void set_current_culture(Culture culture);

}  // namespace eng::text
