/*
 * Converts between calendar dates, date text and 100 ns ticks, and supplies the system and manual
 * clocks built on those conversions. Text is checked and split into a DateTime, which becomes a
 * day number and then ticks; formatting walks the same path backwards. Day arithmetic runs on days
 * since 1970 and is shifted to days since 0001-01-01 at the edges. Division rounds down where a
 * value may be negative, so times before an epoch still fall on the right day.
 */
#include "platform/random/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/log/log.h"

namespace np {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as months of the previous year, so the year starts in March and a
    // leap day comes last.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March: 1 March gives 0, and 1 January gives (153 * 10 + 2) /
    // 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil: finds the 400-year era, the year within it, then the March-based day
// and month. January and February move back into the next civil year at the end.
void CivilFromDays(std::int64_t z, DateTime& out) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2));
}

const std::int64_t kDaysBeforeUnixEpoch = -DaysFromCivil(1, 1, 1);  // 719162

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// C++ division truncates towards zero, so -1 / 10 is 0; this returns -1, which keeps the remainder
// non-negative for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

bool Clock::IsValid(const DateTime& d) {
    // The month is checked before DaysInMonth uses it as a table index, so the order of these
    // tests matters.
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= DaysInMonth(d.year, d.month) && d.hour >= 0 && d.hour <= 23 && d.minute >= 0 &&
           d.minute <= 59 && d.second >= 0 && d.second <= 59;
}

// Does no checking of its own: the month and day must already be valid, as ParseDateText ensures
// with IsValid.
std::int64_t Clock::TicksFromDateTime(const DateTime& d) {
    const std::int64_t days = DaysFromCivil(d.year, d.month, d.day) + kDaysBeforeUnixEpoch;
    const std::int64_t seconds = d.hour * 3600LL + d.minute * 60LL + d.second;
    return days * kTicksPerDay + seconds * kTicksPerSecond;
}

DateTime Clock::DateTimeFromTicks(std::int64_t ticks) {
    DateTime d;
    // Rounding down keeps the time of day positive: tick -1 gives day -1 and second 86399, which
    // is 23:59:59 of the day before.
    const std::int64_t days = FloorDiv(ticks, kTicksPerDay);
    const std::int64_t secondOfDay = (ticks - days * kTicksPerDay) / kTicksPerSecond;
    CivilFromDays(days - kDaysBeforeUnixEpoch, d);
    d.hour = static_cast<int>(secondOfDay / 3600);
    d.minute = static_cast<int>(secondOfDay / 60 % 60);
    d.second = static_cast<int>(secondOfDay % 60);
    return d;
}

std::string Clock::FormatDateText(std::int64_t ticks) {
    const DateTime d = DateTimeFromTicks(ticks);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return text;
}

std::optional<std::int64_t> Clock::ParseDateText(const std::string& text) {
    // "YYYY-MM-DD HH:MM:SS": digits exactly where the format has them, nothing more.
    static const char kShape[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof kShape - 1) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    // The shape check has already proved these characters are digits, and four digits at most
    // cannot overflow an int.
    auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const DateTime d{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    if (!IsValid(d)) return std::nullopt;
    return TicksFromDateTime(d);
}

int Clock::ElapsedDays(std::int64_t fromTicks, std::int64_t toTicks) {
    const std::int64_t elapsed = toTicks - fromTicks;
    std::int64_t days = FloorDiv(elapsed, kTicksPerDay);
    const std::int64_t rest = elapsed - days * kTicksPerDay;  // 0 <= rest < one day
    // Exact halves go to the even neighbour. For 2.5 days, days is 2 and stays; for -2.5 the floor
    // is -3, which is odd, so it becomes -2. Testing != 0 matters because -3 % 2 is -1.
    if (2 * rest > kTicksPerDay || (2 * rest == kTicksPerDay && days % 2 != 0)) ++days;
    return static_cast<int>(days);
}

int Clock::ElapsedDays(const std::string& fromText, const std::string& toText) {
    const auto from = ParseDateText(fromText);
    const auto to = ParseDateText(toText);
    if (!from || !to) {
        // When both texts are unreadable, only the first is named.
        Log::Warning("elapsed days: cannot read date text \"" + (from ? toText : fromText) +
                     "\" (expected YYYY-MM-DD HH:MM:SS); counting 0 days");
        return 0;
    }
    return ElapsedDays(*from, *to);
}

std::int64_t Clock::TodayAt(int hour, int minute, int days) const {
    DateTime today = DateTimeFromTicks(NowTicks());
    today.hour = 0;
    today.minute = 0;
    today.second = 0;
    // Offsets are added as ticks, so month and year ends roll over without calendar work, and an
    // hour of 25 lands at 01:00 the next day.
    return TicksFromDateTime(today) + days * kTicksPerDay + hour * 3600LL * kTicksPerSecond +
           minute * 60LL * kTicksPerSecond;
}

std::int64_t SystemClock::NowTicks() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count();
    // Rounded down so the sub-second remainder is not negative before 1970.
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(sinceEpoch, 1'000'000'000));
    const std::int64_t subSecondTicks =
        (sinceEpoch - static_cast<std::int64_t>(seconds) * 1'000'000'000) / 100;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0. A leap second of 60 is held at 59, the highest
    // second IsValid accepts.
    const DateTime d{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)};
    return TicksFromDateTime(d) + subSecondTicks;
}

ManualClock::ManualClock() : ticks_(TicksFromDateTime({2026, 1, 1, 0, 0, 0})) {}

void ManualClock::Advance(double seconds) {
    // Rounds rather than truncates, because a decimal fraction such as 0.1 s has no exact double;
    // it still moves 1,000,000 ticks.
    ticks_ += static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

}  // namespace np
