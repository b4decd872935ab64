/*
 * Checks the conversions between tick counts, calendar dates and fixed-format text, then the day
 * counting built on that text and two clocks that report ticks. A tick is a ten-millionth of a
 * second, counted from 0001-01-01 00:00:00. Most tests compare against fixed tables. The system
 * clock test changes the process-wide time zone, so it must put the old one back before it ends.
 */
#include "platform/random/clock.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace np {
namespace {

TEST(Clock, TicksOfKnownDates) {
    struct Case {
        DateTime date;
        std::int64_t ticks;
    };
    // The 1970 row is 719162 whole days of 864000000000 ticks each. The first and last rows are
    // the ends of the four-digit-year calendar.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0}, 0},
        {{1, 1, 2, 0, 0, 0}, Clock::kTicksPerDay},
        {{1970, 1, 1, 0, 0, 0}, 621355968000000000},
        {{2000, 1, 1, 0, 0, 0}, 630822816000000000},
        {{2024, 2, 29, 12, 0, 0}, 638448048000000000},
        {{2026, 12, 23, 7, 49, 48}, 639336089880000000},
        {{9999, 12, 31, 23, 59, 59}, 3155378975990000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Clock::FormatDateText(c.ticks));
        EXPECT_EQ(Clock::TicksFromDateTime(c.date), c.ticks);
        EXPECT_EQ(Clock::DateTimeFromTicks(c.ticks), c.date);
        // Sub-second ticks do not change the date or the second.
        EXPECT_EQ(Clock::DateTimeFromTicks(c.ticks + Clock::kTicksPerSecond - 1), c.date);
    }
}

TEST(Clock, DateTextRoundTrip) {
    const std::int64_t ticks = Clock::TicksFromDateTime({2026, 12, 23, 7, 49, 48});
    EXPECT_EQ(Clock::FormatDateText(ticks), "2026-12-23 07:49:48");
    // One tick short of the next second still prints 48, so formatting cuts the fraction off and
    // never rounds up.
    EXPECT_EQ(Clock::FormatDateText(ticks + 9'999'999), "2026-12-23 07:49:48");
    EXPECT_EQ(Clock::ParseDateText("2026-12-23 07:49:48"), ticks);
    for (const char* text : {"0001-01-01 00:00:00", "2024-02-29 23:59:59", "1999-12-31 00:00:01", "9999-12-31 23:59:59"}) {
        const auto parsed = Clock::ParseDateText(text);
        // Has to be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(Clock::FormatDateText(*parsed), text);
    }
}

TEST(Clock, ParseRejectsAnythingElse) {
    // Near misses: absent parts, wrong separators, stray spaces, missing zero padding and fields
    // out of range. 2026 is not a leap year, and 2100 is not one either because it divides by 100
    // but not by 400.
    const char* cases[] = {
        "", "2026-12-23", "2026-12-23 07:49", "2026-12-23T07:49:48", "2026-12-23 07:49:48 ",
        " 2026-12-23 07:49:48", "2026-1-23 07:49:48", "26-12-23 07:49:48", "2026/12/23 07:49:48",
        "2026-13-01 00:00:00", "2026-00-10 00:00:00", "2026-02-29 00:00:00", "2100-02-29 00:00:00",
        "2026-04-31 00:00:00", "2026-12-00 00:00:00", "2026-12-23 24:00:00", "2026-12-23 07:60:00",
        "2026-12-23 07:49:60", "0000-01-01 00:00:00", "2026-12-23 07:49:4x", "12/23/2026 7:49:48 AM",
    };
    // Failure is an empty optional and not 0, since 0 is the valid tick count of 0001-01-01.
    for (const char* text : cases) EXPECT_EQ(Clock::ParseDateText(text), std::nullopt) << text;
}

TEST(Clock, ElapsedDaysRoundToNearestWithHalvesToEven) {
    struct Case {
        const char* from;
        const char* to;
        int days;
    };
    // The rows one second either side of 2.5 days give 2 and 3, which rules out plain truncation.
    // The exact halves go to the even neighbour, also for negative spans.
    const Case cases[] = {
        {"2026-12-23 07:49:48", "2026-12-23 07:49:48", 0},
        {"2026-12-23 07:00:00", "2026-12-26 07:00:00", 3},
        {"2026-12-23 00:00:00", "2026-12-25 11:59:59", 2},
        {"2026-12-23 00:00:00", "2026-12-25 12:00:00", 2},  // 2.5 -> 2
        {"2026-12-23 00:00:00", "2026-12-26 12:00:00", 4},  // 3.5 -> 4
        {"2026-12-23 00:00:00", "2026-12-25 12:00:01", 3},
        {"2026-12-23 00:00:00", "2026-12-23 12:00:00", 0},  // 0.5 -> 0
        {"2026-12-30 00:00:00", "2027-01-06 00:00:00", 7},  // across the year
        {"2024-02-28 00:00:00", "2024-03-01 00:00:00", 2},  // leap day
        {"2026-12-26 00:00:00", "2026-12-23 00:00:00", -3},
        {"2026-12-24 12:00:00", "2026-12-23 00:00:00", -2},  // -1.5 -> -2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::ElapsedDays(c.from, c.to), c.days) << c.from << " -> " << c.to;
    }
}

TEST(Clock, ElapsedDaysOfUnreadableTextIsZeroAndSaysWhichText) {
    LogCapture capture;
    // Zero is also the answer for two equal dates, so the warning quoting the bad text is what
    // tells the two apart.
    EXPECT_EQ(Clock::ElapsedDays("23/12/2026", "2026-12-30 00:00:00"), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"23/12/2026\""));
    EXPECT_EQ(Clock::ElapsedDays("2026-12-30 00:00:00", "garbage"), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"garbage\""));
}

TEST(ManualClock, MovesOnlyWhenTold) {
    ManualClock clock;
    EXPECT_EQ(clock.NowDateText(), "2026-01-01 00:00:00");
    const std::int64_t start = clock.NowTicks();
    EXPECT_EQ(clock.NowTicks(), start);
    clock.Advance(1.5);
    EXPECT_EQ(clock.NowTicks(), start + 15'000'000);
    clock.Advance(-0.5);
    EXPECT_EQ(clock.NowTicks(), start + 10'000'000);
    clock.Advance(86400.0 * 3);
    // The steps of 1.5 and -0.5 seconds leave one second, and three days are added to that.
    EXPECT_EQ(clock.NowDateText(), "2026-01-04 00:00:01");
    clock.SetTicks(639336089880000000);
    EXPECT_EQ(clock.NowDateText(), "2026-12-23 07:49:48");
    clock.SetDateTime({2025, 6, 1, 9, 30, 0});
    EXPECT_EQ(clock.NowDateText(), "2025-06-01 09:30:00");
}

TEST(ManualClock, TodayAtGivesNotificationTimes) {
    ManualClock clock(*Clock::ParseDateText("2026-12-23 10:00:00"));
    struct Case {
        int hour, minute, days;
        const char* text;
    };
    // The day offset counts from the clock's own date and the hour and minute replace its time of
    // day, so 10 days after 23 December is 2 January.
    const Case cases[] = {
        {19, 30, 1, "2026-12-24 19:30:00"},
        {19, 30, 3, "2026-12-26 19:30:00"},
        {8, 0, 0, "2026-12-23 08:00:00"},  // already past today: in the past
        {0, 0, 10, "2027-01-02 00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::FormatDateText(clock.TodayAt(c.hour, c.minute, c.days)), c.text);
    }
}

// Local time, not UTC: checked in a fixed zone 5 h 30 min east of UTC.
TEST(SystemClock, ReportsLocalTime) {
    const char* oldZone = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = oldZone ? oldZone : "";
    ::setenv("TZ", "XST-05:30", 1);
    ::tzset();
    auto localText = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        return std::string(text);
    };
    // Adds the ticks of 1970-01-01 to the Unix time, giving UTC on the same scale as the clock.
    auto unixTicks = [] {
        return 621355968000000000 + static_cast<std::int64_t>(std::time(nullptr)) * Clock::kTicksPerSecond;
    };
    SystemClock clock;
    const std::string before = localText();
    const std::int64_t utcBefore = unixTicks();
    const std::int64_t ticks = clock.NowTicks();
    // std::time counts whole seconds while the clock may carry a fraction, so one extra second
    // makes this a strict upper bound.
    const std::int64_t utcAfter = unixTicks() + Clock::kTicksPerSecond;
    const std::string after = localText();
    const std::string text = Clock::FormatDateText(ticks);
    // The second may turn over between the samples, so either text is accepted.
    EXPECT_TRUE(text == before || text == after) << text << " not " << before << " / " << after;
    // 19800 seconds. A POSIX zone string counts west as positive, so the minus sign in the zone
    // set above means east.
    const std::int64_t offset = (5 * 3600 + 30 * 60) * Clock::kTicksPerSecond;
    EXPECT_GE(ticks, utcBefore + offset);
    EXPECT_LT(ticks, utcAfter + offset);
    // An unset variable is not the same as an empty one, so it is removed again and not set to "".
    if (oldZone) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace
}  // namespace np
