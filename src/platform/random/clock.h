#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace np {

// A local calendar date and time of day, as the clock's texts and notification times use.
struct DateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Local wall-clock time for the game: reseeding the level generator, the first-start date for
// retention days, notification times. Time is counted in ticks of 100 ns since 0001-01-01
// 00:00:00 local time (the proleptic Gregorian calendar), the count phone platforms hand out.
class Clock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;

    virtual ~Clock() = default;

    // Local time now, in ticks.
    virtual std::int64_t NowTicks() const = 0;

    // Local time now as date text, "2026-12-23 07:49:48".
    std::string NowDateText() const { return FormatDateText(NowTicks()); }
    // Ticks of today's date at hh:mm:00 plus `days` days (notification times).
    std::int64_t TodayAt(int hour, int minute, int days = 0) const;

    // The date text format, "YYYY-MM-DD HH:MM:SS" (24-hour clock, local time). Seconds are
    // truncated; text and ticks agree to the second.
    static std::string FormatDateText(std::int64_t ticks);
    // Reads exactly that format back; nullopt for any other text or an impossible date.
    static std::optional<std::int64_t> ParseDateText(const std::string& text);
    // Days from one date text to another, rounded to the nearest whole day with halves to even
    // (so 2.5 days count 2, 3.5 count 4). An unreadable text is logged and counts as 0 days.
    static int ElapsedDays(const std::string& fromText, const std::string& toText);
    static int ElapsedDays(std::int64_t fromTicks, std::int64_t toTicks);

    static std::int64_t TicksFromDateTime(const DateTime& date);
    static DateTime DateTimeFromTicks(std::int64_t ticks);
    static bool IsValid(const DateTime& date);
};

// The machine's local time.
class SystemClock final : public Clock {
public:
    std::int64_t NowTicks() const override;
};

// A clock that moves only when told to: tests, and --seed runs that must replay exactly.
class ManualClock final : public Clock {
public:
    // Starts at 2026-01-01 00:00:00 unless given other ticks.
    ManualClock();
    explicit ManualClock(std::int64_t ticks) : ticks_(ticks) {}

    std::int64_t NowTicks() const override { return ticks_; }
    void SetTicks(std::int64_t ticks) { ticks_ = ticks; }
    void SetDateTime(const DateTime& date) { ticks_ = TicksFromDateTime(date); }
    // Moves the clock by `seconds` (may be negative), to the nearest tick.
    void Advance(double seconds);

private:
    std::int64_t ticks_;
};

}  // namespace np
