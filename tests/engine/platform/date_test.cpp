/*
 * Checks that a date packed into one number reads back unchanged, that impossible dates are
 * rejected, and that today's date can be set and reset.
 */
#include "engine/platform/date.h"

#include <gtest/gtest.h>

#include "engine/platform/static_registry.h"

namespace {

using eng::LocalDate;

TEST(LocalDate, EncodingReadsBackAndOrdersLikeTheCalendar) {
    for (const LocalDate d : {LocalDate{2024, 2, 29}, LocalDate{1999, 12, 31}, LocalDate{1, 1, 1}, LocalDate{9999, 12, 31}}) {
        EXPECT_EQ(LocalDate::decode(d.encode()), d) << d.encode();
    }
    // 2024 * 10000 + 3 * 100 + 7. With the year in the highest digits, comparing numbers compares
    // dates.
    EXPECT_EQ((LocalDate{2024, 3, 7}.encode()), 20240307);
    EXPECT_LT((LocalDate{2023, 12, 31}.encode()), (LocalDate{2024, 1, 1}.encode()));
}

TEST(LocalDate, NumbersThatAreNoDateDecodeToNothing) {
    // 2023 was no leap year, and the last number would mean the year 10000, one past the range.
    for (std::int64_t bad : {std::int64_t{20230229}, std::int64_t{20240230}, std::int64_t{20241301},
                             std::int64_t{20240100}, std::int64_t{0}, std::int64_t{-20240101},
                             std::int64_t{100000101}}) {
        EXPECT_EQ(LocalDate::decode(bad), std::nullopt) << bad;
    }
}

TEST(LocalDate, TodayComesFromTheClockUnlessSet) {
    const LocalDate now = eng::today();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(LocalDate::decode(now.encode()).has_value());

    eng::set_today(LocalDate{2030, 5, 6});
    EXPECT_EQ(eng::today(), (LocalDate{2030, 5, 6}));
    eng::static_registry::reset_all();
    EXPECT_NE(eng::today(), (LocalDate{2030, 5, 6}));
}

}  // namespace
