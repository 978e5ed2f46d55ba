// The reward chest's cooldown and the daily clock, on a wall clock the tests set.
#include <gtest/gtest.h>

#include "game/fixtures/flow/flow_support.h"
#include "game/menus/chest_opener.h"
#include "game/menus/day_clock.h"
#include "harness.h"
#include "platform/storage/date_time.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

using namespace sf;
using namespace sf::game;

namespace {

// Time moves here only when a test changes the fixture's utc field, which the installed clock
// hands to the engine; a stepped frame then lets the chest and the day clock react. Both keep
// their stamps in local ticks, so expected values come from local(), converted from that same
// field. A restart is played by a second harness whose preferences are filled before its scene
// opens, because stored stamps are read at start-up.
constexpr int64_t kMs = 10'000;  // ticks
constexpr int64_t kHour = 3600 * kTicksPerSecond;

struct ChestFixture : ::testing::Test {
    // 2026-06-15 12:00:00 UTC: far from any change of the clocks, whatever the zone.
    int64_t utc = *ticksFromCivil({2026, 6, 15, 12, 0, 0, 0});
    test::Harness h{flow_fixture::contentDir()};
    flow_fixture::TraceCapture trace;
    ChestOpener* chest = nullptr;
    dayClock* clock = nullptr;
    void SetUp() override { setUtcClock([this] { return utc; }); }
    // The installed lambda holds this fixture's address, so it has to go before the fixture is
    // destroyed.
    void TearDown() override { setUtcClock({}); }
    Prefs& prefs() { return h.engine.prefs(); }
    // The frame runs start-up before the lookup, so a preference meant to be read there must be
    // stored before this call.
    void open() {
        h.open("M7Chest");
        h.frames(1);
        chest = h.world().findObjectOfType<ChestOpener>();
        clock = h.world().findObjectOfType<dayClock>();
        ASSERT_TRUE(chest && clock);
    }
    std::string text() { return chest->chestTimer->text(); }
    bool pressable() { return chest->chestButton->interactable; }
    int64_t local() { return utcToLocalTicks(utc); }
};

TEST(ChestCountdown, TextRoundsTheSecondsAndEndsWithABlank) {
    struct Case { float seconds; const char* text; };
    // Minutes are cut down but seconds are rounded, with no carry: 7509.4 s is 2 h, 5 min and 9.4
    // s, while 59.6 s gives 60 seconds and still 0 minutes.
    for (Case c : {Case{7509.4f, "2h 05m 09s "}, Case{59.6f, "0h 00m 60s "}, Case{3599.99f, "0h 59m 60s "},
                   Case{3599.0f, "0h 59m 59s "}, Case{0, "0h 00m 00s "}, Case{3600, "1h 00m 00s "},
                   Case{36000.2f, "10h 00m 00s "}})
        EXPECT_EQ(ChestOpener::countdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(ChestFixture, FreshInstallIsReadyAndPressable) {
    open();
    h.frames(1);
    EXPECT_EQ(text(), "Ready");
    EXPECT_TRUE(pressable());
}

TEST_F(ChestFixture, PressStoresTheTimeAndCountsDownToReadyAtTheBoundary) {
    open();
    chest->chestClick();
    EXPECT_EQ(prefs().getString("LastChestOpen"), std::to_string(local()));
    EXPECT_TRUE(trace.logged(std::to_string(local())));
    EXPECT_FALSE(pressable());
    // 3599.984 s remain: 59 whole minutes, and 59.984 s rounds up to 60.
    utc += 16 * kMs;
    h.frames(1);
    EXPECT_EQ(text(), "0h 59m 60s ");
    // 616 ms have now passed in all, leaving 3599.384 s, so the seconds round down to 59.
    utc += 600 * kMs;
    h.frames(1);
    EXPECT_EQ(text(), "0h 59m 59s ");
    utc = utc - 616 * kMs + kHour;  // exactly the cooldown: nothing left, but not below nothing
    h.frames(1);
    EXPECT_EQ(text(), "0h 00m 00s ");
    EXPECT_FALSE(pressable());
    utc += kMs;
    h.frames(1);
    EXPECT_EQ(text(), "Ready");
    EXPECT_TRUE(pressable());
}

TEST_F(ChestFixture, StoredOpeningIsReadBackAtStartUp) {
    struct Case { std::string stored; int64_t ago; bool ready; };
    const std::string now = std::to_string(local());
    // Ten minutes gone leave exactly 50:00, as utc stands still during the frames. A stamp in the
    // future, a negative one or text that is not wholly a number leaves the chest ready, so a bad
    // preference cannot lock it.
    for (const Case& c : {Case{std::to_string(local() - 10 * 60 * kTicksPerSecond), 0, false},  // 10 min ago
                          Case{std::to_string(local() + kHour), 0, true},  // the clock was set back
                          Case{"not a number", 0, true}, Case{"-5", 0, true}, Case{now + "x", 0, true}}) {
        test::Harness fresh{flow_fixture::contentDir()};
        fresh.engine.prefs().setString("LastChestOpen", c.stored);
        fresh.open("M7Chest");
        fresh.frames(2);
        auto* ch = fresh.world().findObjectOfType<ChestOpener>();
        EXPECT_EQ(ch->chestButton->interactable, c.ready) << c.stored;
        EXPECT_EQ(ch->chestTimer->text(), c.ready ? "Ready" : "0h 50m 00s ") << c.stored;
    }
}

TEST_F(ChestFixture, DayClockArmsOnAFreshInstallAndStoresTheDayDeadline) {
    open();
    EXPECT_EQ(clock->expiryTime, local() + kHour);
    EXPECT_EQ(clock->expiryDayTime, local() + 24 * kHour);
    const auto stored = unpackLocalDateTime(prefs().getString("timer"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, local() + 24 * kHour);
    // The packed local time is written as a negative number.
    EXPECT_EQ(prefs().getString("timer").front(), '-');
    EXPECT_FALSE(trace.logged("True"));
}

TEST_F(ChestFixture, DayClockRestartWithinTheHourTakesTheStoredDeadlineForBoth) {
    open();
    const std::string stored = prefs().getString("timer");
    const int64_t dayDeadline = clock->expiryDayTime;
    utc += 20 * 60 * kTicksPerSecond;
    test::Harness again{flow_fixture::contentDir()};
    again.engine.prefs().setString("timer", stored);
    again.open("M7Chest");
    again.frames(2);
    auto* c = again.world().findObjectOfType<dayClock>();
    // The stored day deadline is still 23 h 40 min ahead, and the hourly field takes it too
    // instead of local() + kHour.
    EXPECT_EQ(c->expiryTime, dayDeadline);
    EXPECT_EQ(c->expiryDayTime, dayDeadline);
    EXPECT_EQ(again.engine.prefs().getString("timer"), stored);
    EXPECT_TRUE(trace.logged("True"));
}

TEST_F(ChestFixture, DayClockTakesNoneUnreadableOrAnotherKindAsNoTimestamp) {
    for (std::string bad : {"0", "garbage", "12345", ""}) {
        test::Harness fresh{flow_fixture::contentDir()};
        fresh.engine.prefs().setString("timer", bad);
        fresh.open("M7Chest");
        fresh.frames(1);
        EXPECT_EQ(fresh.world().findObjectOfType<dayClock>()->expiryTime, local() + kHour) << bad;
        // The rejected text has been overwritten with a valid deadline, so it unpacks.
        EXPECT_EQ(*unpackLocalDateTime(fresh.engine.prefs().getString("timer")), local() + 24 * kHour) << bad;
    }
}

TEST_F(ChestFixture, DayClockRearmsOncePastTheHourlyDeadline) {
    open();
    const int64_t first = clock->expiryTime;
    utc += kHour;  // at the deadline, not past it
    h.frames(1);
    EXPECT_EQ(clock->expiryTime, first);
    utc += 1;
    h.frames(1);
    // The new hour counts from now, not from the old deadline, which makes it one tick later than
    // first + kHour. The stored day deadline moves along with it.
    EXPECT_EQ(clock->expiryTime, local() + kHour);
    EXPECT_EQ(*unpackLocalDateTime(prefs().getString("timer")), local() + 24 * kHour);
}

}  // namespace
