/*
 * Turns dates into sortable numbers and back, and supplies today's date from a fixed override or,
 * without one, the system clock. The override is a function-local static whose registered reset
 * empties it.
 */
#include "engine/platform/date.h"

#include <ctime>

#include "engine/platform/static_registry.h"

namespace eng {
namespace {

std::optional<LocalDate>& fixed_today() {
    static std::optional<LocalDate> date = [] {
        static_registry::add([] { fixed_today().reset(); });
        return std::optional<LocalDate>{};
    }();
    return date;
}

// 2000 and 2024 are leap years, 1900 is not.
bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

}  // namespace

std::int64_t LocalDate::encode() const {
    return std::int64_t{year} * 10000 + std::int64_t{month} * 100 + day;
}

std::optional<LocalDate> LocalDate::decode(std::int64_t encoded) {
    if (encoded < 0) return std::nullopt;
    const std::int64_t year = encoded / 10000;
    // For 20240307, dividing by 100 gives 202403, and the remainder by 100 is month 3.
    const int month = static_cast<int>(encoded / 100 % 100);
    const int day = static_cast<int>(encoded % 100);
    // The month must be in range before days_in_month uses it as an index, and the year before it
    // is narrowed to int.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > days_in_month(static_cast<int>(year), month)) return std::nullopt;
    return LocalDate{static_cast<int>(year), month, day};
}

LocalDate today() {
    if (const auto& fixed = fixed_today()) return *fixed;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void set_today(std::optional<LocalDate> date) { fixed_today() = date; }

}  // namespace eng
