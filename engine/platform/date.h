#pragma once
/// Calendar dates in local time.
#include <cstdint>
#include <optional>

namespace eng {

/// A calendar date without a time of day.
struct LocalDate {
    int year = 1970;  ///< 1-9999 for dates that `decode` reads back
    int month = 1;    ///< 1-12
    int day = 1;      ///< 1-31, as the month allows

    /// Same year, month and day.
    friend bool operator==(const LocalDate&, const LocalDate&) = default;

    /// The date as one number, year × 10000 + month × 100 + day (2024-03-07 -> 20240307); later
    /// dates give larger numbers.
    std::int64_t encode() const;
    /// The date `encode` wrote; empty for a number that is no valid date.
    static std::optional<LocalDate> decode(std::int64_t encoded);
};

/// Today's date in the local time zone, or the date set by `set_today` when there is one.
LocalDate today();

/// Makes `today` return `date` (for reproducible runs and tests); empty restores the clock. Tests
/// get the clock back after each test.
void set_today(std::optional<LocalDate> date);

}  // namespace eng
