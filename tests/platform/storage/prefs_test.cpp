/*
 * Tests the Prefs store from its typed setters through flush to the JSON file and back through a
 * second Prefs opened on the same path. Writes change memory only, flush writes the file, and the
 * constructor loads it, sets unreadable content aside and sweeps up leftover temporaries. That is
 * why many tests flush one object and then check another, which can know only what reached the
 * disk. LogCapture has to exist before the Prefs whose messages are checked, since loading can
 * already log.
 */
#include "platform/storage/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_test_support.h"

namespace sf {
namespace {

using test::LogCapture;
using test::readFile;
using test::TempDir;
using test::writeFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The three defaults differ from every value that fill stores, so a default that comes back cannot
// be mistaken for a stored value.
constexpr int32_t kIntDef = -77;
constexpr float kFloatDef = 2.5f;
constexpr std::string_view kTextDef = "def";

// What each reader returns for a key; absent fields mean "the caller's default".
struct Expect {
    std::string key;
    std::optional<int32_t> i;
    std::optional<float> f;
    std::optional<std::string> s;
};

// Stores the values that kExpected describes, so the two must be changed together.
void fill(Prefs& p) {
    p.setInt("HiScore", 1200);
    p.setInt("min", std::numeric_limits<int32_t>::min());
    p.setInt("max", std::numeric_limits<int32_t>::max());
    p.setFloat("volume", 0.1f);
    // The smallest denormal shows whether the written form keeps full precision. Infinity on the
    // next line has no JSON number form, so the store needs another way to write it.
    p.setFloat("tiny", std::numeric_limits<float>::denorm_min());
    p.setFloat("inf", -std::numeric_limits<float>::infinity());
    p.setString("muted", "muted");
    p.setString("empty", "");
    p.setString("utf8", "\xc3\xa9t\xc3\xa9");
    p.setString("Rated", "Rated");
    p.setInt("changed", 5);
    p.setString("changed", "now text");  // a later write of another kind replaces the value
}

// At most one optional is set in each row, because a key holds a single kind of value. A row with
// none set stands for a key that must be reported as absent.
const std::vector<Expect> kExpected = {
    {"HiScore", 1200, {}, {}},
    {"min", std::numeric_limits<int32_t>::min(), {}, {}},
    {"max", std::numeric_limits<int32_t>::max(), {}, {}},
    {"volume", {}, 0.1f, {}},
    {"tiny", {}, std::numeric_limits<float>::denorm_min(), {}},
    {"inf", {}, -std::numeric_limits<float>::infinity(), {}},
    {"muted", {}, {}, "muted"},
    {"empty", {}, {}, ""},
    {"utf8", {}, {}, "\xc3\xa9t\xc3\xa9"},
    {"Rated", {}, {}, "Rated"},
    {"rated", {}, {}, {}},  // keys are case-sensitive
    {"changed", {}, {}, "now text"},
    {"absent", {}, {}, {}},
};

void expectReads(const Prefs& p, const std::string& when) {
    for (const auto& e : kExpected) {
        SCOPED_TRACE(when + ": key " + e.key);
        // The optionals are tested for holding something, not for what they hold, so a stored
        // blank text still counts as present.
        EXPECT_EQ(p.has(e.key), e.i || e.f || e.s);
        // Every key goes through all three getters. Asking for another kind gives the default and
        // never a conversion: "HiScore" holds the int 1200, yet getFloat returns 2.5 and getString
        // returns "def".
        EXPECT_EQ(p.getInt(e.key, kIntDef), e.i.value_or(kIntDef));
        // Bit equality: a float must come back exactly, not merely close.
        float f = p.getFloat(e.key, kFloatDef);
        EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(e.f.value_or(kFloatDef))) << f;
        EXPECT_EQ(p.getString(e.key, kTextDef), e.s.value_or(std::string(kTextDef)));
    }
}

TEST(Prefs, KindsAndDefaultsHoldInMemoryAndAfterReload) {
    TempDir dir;
    LogCapture log;
    {
        Prefs p(dir / "prefs.json");
        fill(p);
        expectReads(p, "in memory");
        ASSERT_TRUE(p.flush());
    }
    Prefs reloaded(dir / "prefs.json");
    expectReads(reloaded, "reloaded");
    EXPECT_TRUE(log.lines.empty());
}

TEST(Prefs, NanSurvivesAReload) {
    TempDir dir;
    {
        Prefs p(dir / "prefs.json");
        p.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(p.flush());
    }
    // NaN compares unequal to itself, so isnan is needed here. The default of 1 makes the check
    // fail if the key was lost.
    EXPECT_TRUE(std::isnan(Prefs(dir / "prefs.json").getFloat("nan", 1)));
}

TEST(Prefs, FileIsVersionedJsonWithOneKindPerValue) {
    TempDir dir;
    Prefs p(dir / "prefs.json");
    p.setInt("HiScore", 1200);
    p.setFloat("volume", 0.5f);
    // A flag is stored as a text equal to its own key, which is why the expected file holds
    // "muted" under "muted".
    p.setFlag("muted");
    ASSERT_TRUE(p.flush());
    // Comparing parsed documents leaves the order of keys and the white space of the file free to
    // change.
    auto doc = nlohmann::json::parse(readFile(dir / "prefs.json"));
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"version": 1, "values": {
        "HiScore": {"int": 1200}, "volume": {"float": 0.5}, "muted": {"text": "muted"}}})"));
}

// Text needing escapes reads back as written; bytes that are not UTF-8 read back as U+FFFD.
TEST(Prefs, TextNeedingEscapesOrRepairReadsBack) {
    const std::string kFffd = "\xef\xbf\xbd";
    // Repair works byte by byte, not sequence by sequence: the two bytes of the cut-off sequence
    // become two U+FFFD, and the three bytes of the surrogate become three. The control text needs
    // its explicit length because it contains a NUL; 16 covers its 15 characters and the closing
    // NUL of the literal.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"quote\"back\\slash/", "quote\"back\\slash/"},
        {std::string("ctl\b\f\n\r\t\x01\x1f\x7f\0end", 16), std::string("ctl\b\f\n\r\t\x01\x1f\x7f\0end", 16)},
        {"\xf0\x9f\x98\x80 \xe2\x82\xac \xf4\x8f\xbf\xbf", "\xf0\x9f\x98\x80 \xe2\x82\xac \xf4\x8f\xbf\xbf"},
        {"a\xff" "b", "a" + kFffd + "b"},
        {"\xc0\xaf", kFffd + kFffd},          // overlong
        {"\xed\xa0\x80", kFffd + kFffd + kFffd},  // a surrogate
        {"\xf4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // beyond U+10FFFF
        {"cut\xe2\x82", "cut" + kFffd + kFffd},
    };
    TempDir dir;
    Prefs p(dir / "prefs.json");
    for (std::size_t i = 0; i < cases.size(); ++i) p.setString("k" + std::to_string(i), cases[i].first);
    p.setString(cases[0].first, "key");  // keys are escaped the same way
    ASSERT_TRUE(p.flush());
    // With exceptions turned off, parse returns a discarded value on bad input. This shows that
    // the file is valid JSON for a general parser, not just for the reader in Prefs.
    ASSERT_FALSE(nlohmann::json::parse(readFile(dir / "prefs.json"), nullptr, false).is_discarded());
    Prefs back(dir / "prefs.json");
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(back.getString("k" + std::to_string(i)), cases[i].second) << "case " << i;
    EXPECT_EQ(back.getString(cases[0].first), "key");
}

TEST(Prefs, WritesOnlyReachTheFileAtFlush) {
    TempDir dir;
    Prefs p(dir / "prefs.json");
    p.setInt("coinScoreValue", 25);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
    // The second store opens the same path while the first still holds an unsaved value, so it
    // must not find the key.
    EXPECT_FALSE(Prefs(dir / "prefs.json").has("coinScoreValue"));
    ASSERT_TRUE(p.flush());
    EXPECT_EQ(Prefs(dir / "prefs.json").getInt("coinScoreValue", 0), 25);
}

TEST(Prefs, DeleteAllReadsLikeAFirstRunAfterReload) {
    TempDir dir;
    {
        Prefs p(dir / "prefs.json");
        fill(p);
        ASSERT_TRUE(p.flush());
        // The first flush puts real values on disk, so the second one has to replace them and not
        // merely leave a file unwritten.
        p.removeAll();
        EXPECT_TRUE(p.values().empty());
        ASSERT_TRUE(p.flush());
    }
    Prefs reloaded(dir / "prefs.json");
    EXPECT_TRUE(reloaded.values().empty());
    EXPECT_FALSE(reloaded.has("HiScore"));
    EXPECT_EQ(reloaded.getInt("HiScore", 0), 0);
}

TEST(Prefs, FlagsAreTheirOwnKeyAndClearingAnAbsentOneIsHarmless) {
    TempDir dir;
    Prefs p(dir / "prefs.json");
    p.setFlag("joystick");
    p.setFlag("joystick");
    // Setting a flag twice rewrites the same entry, so the count stays at one.
    EXPECT_EQ(p.values().size(), 1u);
    EXPECT_EQ(p.getString("joystick"), "joystick");
    p.clearFlag("vibrateOff");
    EXPECT_EQ(p.values().size(), 1u);
    p.clearFlag("joystick");
    EXPECT_FALSE(p.has("joystick"));
    p.clearFlag("joystick");
    EXPECT_TRUE(p.values().empty());
}

TEST(Prefs, ObserverSeesEveryWriteDeleteAndFlush) {
    TempDir dir;
    Prefs p(dir / "prefs.json");
    std::vector<std::string> seen;
    // The observer gets the operation, the key and a JSON value. Deletions pass null, even for a
    // key that was never set, and flush passes its own result with an empty key.
    p.onChange([&](std::string_view op, std::string_view key, const nlohmann::json& value) {
        seen.push_back(std::string(op) + " '" + std::string(key) + "' " + value.dump());
    });
    p.setInt("HiScore", 5);
    p.setFloat("volume", 0.5f);
    p.setFlag("muted");
    p.remove("HiScore");
    p.remove("neverSet");
    p.removeAll();
    p.flush();
    EXPECT_THAT(seen, ElementsAre("set 'HiScore' 5", "set 'volume' 0.5", "set 'muted' \"muted\"",
                                  "delete 'HiScore' null", "delete 'neverSet' null",
                                  "deleteAll '' null", "flush '' true"));
}

TEST(Prefs, FailureBetweenWriteAndRenameKeepsTheOldFileAndTheValues) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    {
        Prefs first(file);
        first.setInt("HiScore", 100);
        ASSERT_TRUE(first.flush());
    }
    const std::string before = readFile(file);

    int attempts = 0;
    std::string tempSeen;
    // The custom writer still uses the real writeFileAtomic and only adds a hook between writing
    // the temporary and renaming it. Returning false from the hook abandons the write: attempts
    // becomes 1 on the first flush, which fails, and 2 on the second, which goes through. The
    // lambdas capture by reference, so the counters and texts are declared before the store that
    // calls them.
    Prefs p(file, [&](const std::filesystem::path& f, std::string_view data, std::string& error) {
        AtomicWriteHooks hooks;
        hooks.beforeRename = [&](const std::filesystem::path& temp) {
            tempSeen = readFile(temp);
            EXPECT_EQ(readFile(file), before) << "the target changed before the rename";
            return ++attempts > 1;  // the first attempt dies here, as if the power went
        };
        return writeFileAtomic(f, data, error, hooks);
    });
    p.setInt("HiScore", 200);
    std::vector<std::string> flushes;
    p.onChange([&](std::string_view op, std::string_view, const nlohmann::json& v) {
        // Only flush results are collected, so the list shows the failed attempt followed by the
        // successful one.
        if (op == "flush") flushes.push_back(v.dump());
    });

    LogCapture log;
    EXPECT_FALSE(p.flush());
    EXPECT_EQ(readFile(file), before);
    // The temporary already held the new score, which proves that the failure came after the data
    // was written and not before.
    EXPECT_THAT(tempSeen, HasSubstr("200"));
    EXPECT_THAT(test::filesIn(dir.path()), ElementsAre("prefs.json")) << "temporary left behind";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr(file.string()));
    EXPECT_EQ(p.getInt("HiScore", 0), 200);

    EXPECT_TRUE(p.flush()) << "the next flush must retry the unsaved values";
    EXPECT_THAT(flushes, ElementsAre("false", "true"));
    EXPECT_EQ(Prefs(file).getInt("HiScore", 0), 200);
}

TEST(Prefs, FlushIntoAMissingFolderFailsWithALogLine) {
    TempDir dir;
    LogCapture log;
    // Nothing creates the "gone" folder, and the store must not create it either: flush reports
    // failure and the value stays in memory.
    Prefs p(dir / "gone" / "prefs.json");
    p.setInt("HiScore", 1);
    EXPECT_FALSE(p.flush());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("gone"));
    EXPECT_EQ(p.getInt("HiScore", 0), 1);
}

// The parameter is the complete raw content of the settings file.
class UnreadablePrefs : public ::testing::TestWithParam<std::string> {};

TEST_P(UnreadablePrefs, AreSetAsideBesideEarlierBadFilesAndTheStoreStartsEmpty) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    writeFile(file, GetParam());
    // With the first name taken, the new bad file has to move on to prefs.json.bad.1 instead of
    // overwriting this one.
    writeFile(dir / "prefs.json.bad", "an older bad file");  // may hold the real progress
    LogCapture log;
    Prefs p(file);
    EXPECT_TRUE(p.values().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(readFile(dir / "prefs.json.bad"), "an older bad file");
    EXPECT_EQ(readFile(dir / "prefs.json.bad.1"), GetParam());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("prefs.json.bad.1"));

    p.setInt("HiScore", 3);
    ASSERT_TRUE(p.flush());
    EXPECT_EQ(Prefs(file).getInt("HiScore", 0), 3);
}

// The contents range from bytes that are not JSON to valid JSON of the wrong shape. A missing
// version and version 2 are both refused, even though their values object is well formed. The
// explicit length of 3 is needed because the first byte is NUL, which would otherwise end the
// string at once.
INSTANTIATE_TEST_SUITE_P(
    Contents, UnreadablePrefs,
    ::testing::Values(
        "", "{", "not json", std::string("\x00\xff\xfe", 3), "[]", R"({"values": {}})",
        R"({"version": 2, "values": {}})", R"({"version": 1})", R"({"version": 1, "values": []})"));

// One bad entry costs only itself: the others are read, the original is kept aside whole, and
// the next flush writes the file without it.
class DamagedPrefsEntry : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedPrefsEntry, IsLeftOutAndTheOthersAreKept) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    // The bad entry sits between two good ones, so the reader has to carry on after it to find
    // "volume".
    const std::string text = R"({"version": 1, "values": {"HiScore": {"int": 1200}, "a": )" + GetParam() +
                             R"(, "volume": {"float": 0.5}}})";
    writeFile(file, text);
    LogCapture log;
    {
        Prefs p(file);
        EXPECT_EQ(p.getInt("HiScore", 0), 1200);
        EXPECT_EQ(p.getFloat("volume", 0), 0.5f);
        EXPECT_FALSE(p.has("a"));
        EXPECT_EQ(readFile(dir / "prefs.json.bad"), text);
        // One line names the entry that was dropped and the other tells where the original was
        // kept.
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_THAT(log.lines[0], HasSubstr("/values/a is not one of"));
        EXPECT_THAT(log.lines[1], HasSubstr("kept as"));
        ASSERT_TRUE(p.flush());
    }
    // Emptied so that the last check covers the second load alone: the rewritten file must load
    // without complaint.
    log.lines.clear();
    Prefs again(file);
    EXPECT_EQ(again.getInt("HiScore", 0), 1200);
    EXPECT_EQ(again.values().size(), 2u);
    EXPECT_TRUE(log.lines.empty());
}

// The numbers sit just outside the ranges: 2147483648 is one above the largest int32, -2147483649
// is one below the smallest, and 1e39 exceeds the largest float of about 3.4e38. A number given as
// text, a fraction given as int and an entry with two kinds are refused, not converted.
INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedPrefsEntry,
    ::testing::Values(
        "5", "{}", R"({"int": 1, "text": "x"})", R"({"int": 1.5})", R"({"int": "9"})", R"({"int": 2147483648})",
        R"({"int": -2147483649})", R"({"float": 1e39})", R"({"float": "0.5"})", R"({"text": 5})",
        R"({"bool": true})"));

TEST(Prefs, EveryEarlierBadFileIsKeptUpToFive) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    LogCapture log;
    // Seven bad files meet five names. Files 0 to 4 take .bad and .bad.1 to .bad.4, then 5 and 6
    // each replace .bad.4, so the oldest files survive along with the latest.
    for (int i = 0; i < 7; ++i) {
        writeFile(file, "damaged " + std::to_string(i));
        Prefs p(file);
    }
    EXPECT_EQ(readFile(dir / "prefs.json.bad"), "damaged 0");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(readFile(dir / ("prefs.json.bad." + std::to_string(i))), "damaged " + std::to_string(i));
    EXPECT_EQ(readFile(dir / "prefs.json.bad.4"), "damaged 6");  // when all are taken, the latest goes
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.bad.5"));
}

TEST(Prefs, TemporariesOfAKilledWriteAreRemovedAtStartUp) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    writeFile(file, R"({"version": 1, "values": {"HiScore": {"int": 5}}})");
    // A killed write leaves its mark beside its temporary.
    for (const char* name : {".prefs.json.writing", ".prefs.json.Ab12Cd", ".prefs.json.zzzzzz", ".prefs.json.toolong1",
                             ".prefs.json.ab-12c", ".other.json.Ab12Cd", "prefs.json.Ab12Cd"})
        writeFile(dir / name, "x");
    // The constructor does the sweep. It removes the mark and the names made of ".prefs.json."
    // plus six letters or digits. "toolong1" has eight characters, "ab-12c" has a hyphen, and the
    // last two names lack the right prefix, so those files stay.
    Prefs p(file);
    EXPECT_EQ(p.getInt("HiScore", 0), 5);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_THAT(left, ElementsAre(".other.json.Ab12Cd", ".prefs.json.ab-12c", ".prefs.json.toolong1", "prefs.json",
                                  "prefs.json.Ab12Cd"));
}

TEST(Prefs, APathThatIsAFolderIsSetAside) {
    TempDir dir;
    std::filesystem::create_directory(dir / "prefs.json");
    LogCapture log;
    Prefs p(dir / "prefs.json");
    EXPECT_TRUE(p.values().empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.json.bad"));
    ASSERT_EQ(log.lines.size(), 1u);
    p.setFlag("muted");
    // Once the folder has been moved away, its old path is free for a regular file, so saving
    // works again.
    EXPECT_TRUE(p.flush());
}

TEST(Prefs, AnAbsentFileIsAQuietFirstRun) {
    TempDir dir;
    LogCapture log;
    Prefs p(dir / "prefs.json");
    EXPECT_TRUE(p.values().empty());
    EXPECT_TRUE(log.lines.empty());
    // A store in which nothing was set can still be flushed successfully.
    EXPECT_TRUE(p.flush());
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.bad"));
}

}  // namespace
}  // namespace sf
