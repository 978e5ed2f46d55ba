/*
 * Checks the conversions between calendar fields, tick counts, local and UTC time, and the packed
 * text form of a local date and time. Ticks are counted from the start of year 1, ten million to
 * the second. Tests that depend on a time zone set TZ through ScopedZone before converting,
 * because the conversions follow the process's current zone. Expected values are written out as
 * calendar fields or numbers, so an error in one direction cannot be hidden by the same error in
 * the other.
 */
#include "platform/storage/date_time.h"

#include <gtest/gtest.h>

#include <charconv>
#include <ctime>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace sf {
namespace {

// Zone rules written out, so the tests need no zone database.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// In this notation the number is what must be added to local time to get UTC, so places west of
// Greenwich are positive and Berlin is -1. M3.2.0 is the second Sunday of March and M11.1.0 the
// first of November; the change comes at 02:00 when no hour is given.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// Has no daylight rule, so the offset is the same on any date.
constexpr const char* kIndia = "IST-5:30";

// Switches the zone of the whole process for one scope and then puts the former one back.
class ScopedZone {
public:
    explicit ScopedZone(const char* tz) {
        // Copied into a string because setenv may invalidate the pointer getenv returned. The
        // optional stays empty when TZ was not set, which is different from being set to an empty
        // text.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // The C library takes up a changed TZ for certain only after tzset, so both the switch and
        // the return call it.
        tzset();
    }
    ~ScopedZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // A copy would restore the former zone a second time, possibly in the middle of another scope.
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> old_;
};

// Refused fields fail the test but do not stop it: -1 lies before the first tick and so matches no
// real date.
int64_t ticks(CivilDateTime t) {
    auto v = ticksFromCivil(t);
    EXPECT_TRUE(v.has_value());
    return v.value_or(-1);
}

TEST(DateTime, KnownTickCounts) {
    struct Case {
        CivilDateTime civil;
        int64_t ticks;
    };
    // The large numbers are whole days times 864'000'000'000 ticks: 1970 begins 719'162 days after
    // the start, giving 621'355'968'000'000'000. The 1st of March is 31 + 29 = 60 days into 2000
    // but 31 + 28 = 59 into 1900.
    const std::vector<Case> cases = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1, 1, 1, 0, 0, 1, 5}, kTicksPerSecond + 5},
        {{1900, 1, 1, 0, 0, 0, 0}, 599'266'080'000'000'000},
        {{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000},
        {{2000, 1, 1, 0, 0, 0, 0}, 630'822'816'000'000'000},
        {{2000, 3, 1, 0, 0, 0, 0}, 630'822'816'000'000'000 + 60 * kTicksPerDay},  // 2000 is leap
        {{1900, 3, 1, 0, 0, 0, 0}, 599'266'080'000'000'000 + 59 * kTicksPerDay},  // 1900 is not
        {{2026, 12, 31, 23, 59, 59, 9'999'999}, 639'343'583'999'999'999},
        {{9999, 12, 31, 23, 59, 59, 9'999'999}, kMaxTicks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(ticksFromCivil(c.civil), c.ticks);
        EXPECT_EQ(civilFromTicks(c.ticks), c.civil);
    }
}

TEST(DateTime, RefusesFieldsOutOfRange) {
    // Each entry has one field just outside its range. 1900 is no leap year because it divides by
    // 100 but not by 400, and a second of 60 is refused, so leap seconds cannot be expressed.
    const std::vector<CivilDateTime> bad = {
        {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2026, 0, 1, 0, 0, 0, 0},
        {2026, 13, 1, 0, 0, 0, 0}, {2026, 4, 31, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0},
        {2026, 1, 0, 0, 0, 0, 0},  {2026, 1, 1, 24, 0, 0, 0}, {2026, 1, 1, 0, 60, 0, 0},
        {2026, 1, 1, 0, 0, 60, 0}, {2026, 1, 1, 0, 0, 0, -1}, {2026, 1, 1, 0, 0, 0, 10'000'000},
        {2026, 1, 1, -1, 0, 0, 0},
    };
    for (const auto& t : bad) {
        SCOPED_TRACE(testing::Message() << t.year << "-" << t.month << "-" << t.day << " " << t.hour
                                        << ":" << t.minute << ":" << t.second << "." << t.fraction);
        EXPECT_FALSE(ticksFromCivil(t).has_value());
    }
    // Shows that the 29th of February is refused above for its year and not in general.
    EXPECT_TRUE(ticksFromCivil({2024, 2, 29, 0, 0, 0, 0}).has_value());
}

TEST(DateTime, LocalAndUtcFollowTheZoneRules) {
    struct Case {
        const char* zone;
        CivilDateTime local;
        CivilDateTime utc;
        CivilDateTime localAgain;  // what the instant reads as locally
    };
    // New York's skipped 02:30 in March is read with the winter offset: plus 5 hours gives 07:30
    // UTC, when summer time already holds, so minus 4 shows 03:30. In November 01:30 occurs at
    // 05:30 and at 06:30 UTC, and the later one is expected.
    const std::vector<Case> cases = {
        {kBerlin, {2026, 1, 15, 12, 0, 0, 0}, {2026, 1, 15, 11, 0, 0, 0}, {2026, 1, 15, 12, 0, 0, 0}},
        {kBerlin, {2026, 7, 15, 0, 30, 0, 1}, {2026, 7, 14, 22, 30, 0, 1}, {2026, 7, 15, 0, 30, 0, 1}},
        // Skipped when the clocks go forward: read with the winter offset, shown an hour later.
        {kBerlin, {2026, 3, 29, 2, 30, 0, 0}, {2026, 3, 29, 1, 30, 0, 0}, {2026, 3, 29, 3, 30, 0, 0}},
        // Seen twice when they go back: the later instant.
        {kBerlin, {2026, 10, 25, 2, 30, 0, 0}, {2026, 10, 25, 1, 30, 0, 0}, {2026, 10, 25, 2, 30, 0, 0}},
        {kNewYork, {2026, 7, 4, 12, 0, 0, 0}, {2026, 7, 4, 16, 0, 0, 0}, {2026, 7, 4, 12, 0, 0, 0}},
        {kNewYork, {2026, 3, 8, 2, 30, 0, 0}, {2026, 3, 8, 7, 30, 0, 0}, {2026, 3, 8, 3, 30, 0, 0}},
        {kNewYork, {2026, 11, 1, 1, 30, 0, 0}, {2026, 11, 1, 6, 30, 0, 0}, {2026, 11, 1, 1, 30, 0, 0}},
        {kIndia, {2026, 5, 1, 0, 0, 0, 0}, {2026, 4, 30, 18, 30, 0, 0}, {2026, 5, 1, 0, 0, 0, 0}},
        {"UTC0", {1, 1, 2, 0, 0, 0, 0}, {1, 1, 2, 0, 0, 0, 0}, {1, 1, 2, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << ticks(c.local));
        // Has to stand before the conversions; the ticks helper above it works on plain calendar
        // fields and does not depend on the zone.
        ScopedZone zone(c.zone);
        int64_t utc = localToUtcTicks(ticks(c.local));
        EXPECT_EQ(civilFromTicks(utc), c.utc);
        EXPECT_EQ(civilFromTicks(utcToLocalTicks(utc)), c.localAgain);
    }
}

TEST(DateTime, ALocalDateTimeSurvivesThePackedText) {
    ScopedZone zone(kBerlin);
    for (CivilDateTime t : {CivilDateTime{2026, 7, 15, 13, 45, 30, 1'234'567},
                            CivilDateTime{2026, 12, 24, 23, 59, 59, 9'999'999},
                            CivilDateTime{2026, 10, 25, 2, 30, 0, 0}}) {
        SCOPED_TRACE(ticks(t));
        const int64_t local = ticks(t);
        const std::string text = packLocalDateTime(local);
        ASSERT_FALSE(text.empty());
        // The local kind sets the top bit, which makes the signed number negative.
        EXPECT_EQ(text.front(), '-') << text;
        int64_t packed = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
        ASSERT_EQ(ec, std::errc{});
        ASSERT_EQ(end, text.data() + text.size());
        // Unsigned, so that the shift brings in zeros; shifting the negative number would copy its
        // sign bit down.
        const auto bits = static_cast<uint64_t>(packed);
        EXPECT_EQ(bits >> 62, 2u) << "top two bits must say 'local'";
        // The low 62 bits hold UTC ticks, not local ones. They have room enough: the last tick of
        // year 9999 is about 3.16e18 and 2^62 about 4.61e18.
        EXPECT_EQ(static_cast<int64_t>(bits & ((uint64_t{1} << 62) - 1)), localToUtcTicks(local));
        EXPECT_EQ(unpackLocalDateTime(text), local);
    }
}

TEST(DateTime, TheTextKeepsTheInstantAcrossAZoneChange) {
    const int64_t local = ticks({2026, 7, 15, 12, 0, 0, 0});
    std::string text;
    {
        ScopedZone zone(kBerlin);
        text = packLocalDateTime(local);
    }
    ScopedZone zone(kNewYork);
    // Noon in Berlin's summer is 10:00 UTC, which New York, 4 hours behind in July, reads as
    // 06:00.
    EXPECT_EQ(unpackLocalDateTime(text), ticks({2026, 7, 15, 6, 0, 0, 0}));
}

TEST(DateTime, UnreadablePackedTextIsNoDateTime) {
    // Only the top bit is set, so this is the smallest 64-bit number. One more is the
    // -9223372036854775807 in the list, a local value with tick 1, which leaves the space before
    // or after it as the reason to refuse.
    const int64_t localKind = static_cast<int64_t>(uint64_t{2} << 62);
    const std::vector<std::string> texts = {
        "0", "", "abc", "-", " -9223372036854775807", "-9223372036854775807 ",
        "9223372036854775808",                                     // too large for 64 bits
        "12345",                                                   // no kind bits
        std::to_string(static_cast<int64_t>(uint64_t{1} << 62)),   // a UTC-kind value
        "-1",                                                      // both kind bits set
        std::to_string(localKind + kMaxTicks + 1),                 // past the last tick
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(unpackLocalDateTime(t).has_value());
    }
}

TEST(DateTime, NowAgreesWithTheSystemClock) {
    ScopedZone zone(kIndia);
    const int64_t systemSeconds = std::time(nullptr);
    const int64_t utcSeconds = (nowUtcTicks() - kUnixEpochTicks) / kTicksPerSecond;
    // The two clocks are read one after the other and cut to whole seconds, so a small difference
    // is allowed.
    EXPECT_LE(std::llabs(utcSeconds - systemSeconds), 2);
    const int64_t offset = nowLocalTicks() - nowUtcTicks();
    // 5.5 hours are 19'800 seconds; the tolerance covers the time between the two readings.
    EXPECT_NEAR(static_cast<double>(offset) / kTicksPerSecond, 5.5 * 3600, 2);
}

}  // namespace
}  // namespace sf
