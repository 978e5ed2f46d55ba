#pragma once
// Wall-clock date-times as 100-ns ticks counted from 0001-01-01 00:00:00 in the proleptic
// Gregorian calendar: the form in which the daily clock and the reward chest keep time between
// runs. A tick count by itself carries no zone; the functions say which one they mean.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sf {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;       // 9999-12-31 23:59:59.9999999

struct CivilDateTime {
    int year = 1, month = 1, day = 1;  // 1..9999, 1..12, 1..length of the month
    int hour = 0, minute = 0, second = 0;
    int fraction = 0;  // ticks within the second, 0..9'999'999
    bool operator==(const CivilDateTime&) const = default;
};

// Calendar arithmetic only; no zone is applied. Nothing when a field is out of range.
std::optional<int64_t> ticksFromCivil(const CivilDateTime& t);
// For ticks in [0, kMaxTicks].
CivilDateTime civilFromTicks(int64_t ticks);

int64_t nowUtcTicks();
int64_t nowLocalTicks();
// Replaces the system clock as the source of nowUtcTicks (tests); an empty one restores it.
void setUtcClock(std::function<int64_t()> clock);
// The local zone (TZ, else /etc/localtime) at the instant concerned decides the offset.
int64_t utcToLocalTicks(int64_t utcTicks);
// A local time that occurs twice when the clocks go back maps to the later instant; one that they
// skip going forward is read with the offset before the change (02:30 comes back as 03:30).
int64_t localToUtcTicks(int64_t localTicks);

// The packed signed form of a local date-time as decimal text: the top two bits are 10 (local),
// the low 62 bits hold the instant as UTC ticks, so the text is negative. "0" means none.
std::string packLocalDateTime(int64_t localTicks);
// The local ticks again; nothing for "0", for text that is not such a number, or for another
// kind of date-time.
std::optional<int64_t> unpackLocalDateTime(std::string_view text);

}  // namespace sf
