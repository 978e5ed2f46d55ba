/*
 * Converts tick counts to and from calendar fields, between UTC and local time, and to and from
 * packed text. Calendar work is plain arithmetic on whole days and a remainder. Zone work asks the
 * C library for the offset at a UTC instant, so going from local to UTC has to try candidate
 * offsets and check each one. The UTC and local readings of the present share one replaceable
 * clock.
 */
#include "platform/storage/date_time.h"

#include <chrono>
#include <charconv>
#include <ctime>

namespace sf {

namespace {

using namespace std::chrono;

constexpr int64_t kUnixEpochDays = kUnixEpochTicks / kTicksPerDay;
constexpr uint64_t kKindMask = uint64_t{3} << 62;
constexpr uint64_t kLocalKind = uint64_t{2} << 62;

// Rounds down where `/` rounds towards zero: floorDiv(-1, 10) is -1, not 0, so an instant before
// an epoch falls in the second or day that holds it.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Seconds east of UTC at a UTC instant given in ticks.
int64_t localOffsetTicks(int64_t utcTicks) {
    std::time_t t = static_cast<std::time_t>(floorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm tm{};
    // A failed lookup counts as offset zero, so local time then equals UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return static_cast<int64_t>(tm.tm_gmtoff) * kTicksPerSecond;
}

}  // namespace

std::optional<int64_t> ticksFromCivil(const CivilDateTime& t) {
    year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                       day{static_cast<unsigned>(t.day)}};
    if (t.year < 1 || t.year > 9999 || !ymd.ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59 || t.fraction < 0 ||
        t.fraction >= kTicksPerSecond)
        return std::nullopt;
    // sys_days counts from 1970, hence the shift by 719162 days: 1970-01-02 gives 1 + 719162.
    int64_t days = sys_days(ymd).time_since_epoch().count() + kUnixEpochDays;
    return days * kTicksPerDay + (t.hour * 3600 + t.minute * 60 + t.second) * kTicksPerSecond +
           t.fraction;
}

CivilDateTime civilFromTicks(int64_t ticks) {
    int64_t days = floorDiv(ticks, kTicksPerDay);
    int64_t inDay = ticks - days * kTicksPerDay;
    year_month_day ymd{sys_days{sys_days::duration{days - kUnixEpochDays}}};
    int64_t secs = inDay / kTicksPerSecond;
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(secs / 3600),
            static_cast<int>(secs / 60 % 60),
            static_cast<int>(secs % 60),
            static_cast<int>(inDay % kTicksPerSecond)};
}

namespace {
std::function<int64_t()> g_utcClock;
}  // namespace

void setUtcClock(std::function<int64_t()> clock) { g_utcClock = std::move(clock); }

int64_t nowUtcTicks() {
    if (g_utcClock) return g_utcClock();
    using Tick = duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    return duration_cast<Tick>(system_clock::now().time_since_epoch()).count() + kUnixEpochTicks;
}

int64_t nowLocalTicks() { return utcToLocalTicks(nowUtcTicks()); }

int64_t utcToLocalTicks(int64_t utcTicks) { return utcTicks + localOffsetTicks(utcTicks); }

int64_t localToUtcTicks(int64_t localTicks) {
    // No zone changes its offset twice within a day, so the offsets a day either side are the
    // only ones this local reading can have been taken with.
    int64_t before = localOffsetTicks(localTicks - kTicksPerDay);
    int64_t after = localOffsetTicks(localTicks + kTicksPerDay);
    std::optional<int64_t> utc;
    // With clocks going back from +2 to +1 at 01:00 UTC, local 02:30 yields 00:30 and 01:30 UTC;
    // both read back with the offset that made them, and the later wins. Going forward from +1 to
    // +2 at that hour, neither 01:30 nor 00:30 does.
    for (int64_t offset : {before, after}) {
        int64_t candidate = localTicks - offset;
        if (localOffsetTicks(candidate) == offset && (!utc || candidate > *utc)) utc = candidate;
    }
    // Neither fits: the clocks skipped this reading, so read it with the offset before the change.
    return utc ? *utc : localTicks - before;
}

std::string packLocalDateTime(int64_t localTicks) {
    auto utc = static_cast<uint64_t>(localToUtcTicks(localTicks)) & ~kKindMask;
    return std::to_string(static_cast<int64_t>(utc | kLocalKind));
}

std::optional<int64_t> unpackLocalDateTime(std::string_view text) {
    int64_t packed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    auto bits = static_cast<uint64_t>(packed);
    // "0" parses as a number but has kind bits 00, so it ends here.
    if ((bits & kKindMask) != kLocalKind) return std::nullopt;
    auto utc = static_cast<int64_t>(bits & ~kKindMask);
    // The low 62 bits reach about 4.6e18, beyond kMaxTicks, so a well-formed number can still lie
    // past year 9999.
    if (utc > kMaxTicks) return std::nullopt;
    return utcToLocalTicks(utc);
}

}  // namespace sf
