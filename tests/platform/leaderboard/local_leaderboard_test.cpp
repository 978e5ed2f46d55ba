/*
 * Exercises a leaderboard store kept in one JSON file inside a temporary directory, using only its
 * public calls. Answers arrive through callbacks run by poll(), so the helpers scores(), submit()
 * and namesOf() each make one call, poll once and return what the callback caught. Persistence is
 * checked by building a second LocalLeaderboard on the same path, which has only the file in
 * common with the first. The remaining cases cover damaged files, failed saves, refused submits
 * and the text form of a score.
 */
#include "platform/leaderboard/local_leaderboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "platform/storage/storage_test_support.h"

namespace sf {
namespace {

using test::LogCapture;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Both helpers use this id, and the damaged files below hold their entries under the same "top"
// key, so anything wrongly accepted from them would show up on the board being read.
constexpr const char* kBoard = "top";

// Equality over all four fields lets ElementsAre compare whole rows, so a wrong rank or a wrong
// text fails just as a wrong value does.
struct Row {
    std::string userId;
    std::int64_t value;
    std::string formatted;
    int rank;
    bool operator==(const Row&) const = default;
};

// Keeps the order in which the board delivers its entries, so comparing the result checks the
// sorting as well as the stored ranks.
std::vector<Row> rows(const Leaderboard& b) {
    std::vector<Row> out;
    for (const auto& s : b.scores) out.push_back({s.userId, s.value, s.formattedValue, s.rank});
    return out;
}

// The board as the next poll delivers it.
Leaderboard scores(LocalLeaderboard& lb, int max = 100) {
    // Stays empty until the callback runs, which tells a missing answer apart from an empty board.
    std::optional<Leaderboard> got;
    // The callback writes to locals by reference, which holds only because poll() runs it before
    // this function returns.
    lb.loadScores(kBoard, max, [&](bool ok, Leaderboard b, std::string error) {
        EXPECT_TRUE(ok) << error;
        got = std::move(b);
    });
    lb.poll();
    EXPECT_TRUE(got.has_value());
    return got.value_or(Leaderboard{});
}

// The submit's answer after the next poll: empty when it went through, else the error.
std::string submit(LocalLeaderboard& lb, const std::string& id, const std::string& name, std::int64_t value) {
    std::optional<std::string> result;
    lb.submitScore(kBoard, {id, name}, value, [&](bool ok, std::string error) {
        // The flag and the text must agree: success carries no error text, and a failure must
        // carry some.
        EXPECT_EQ(ok, error.empty());
        result = std::move(error);
    });
    lb.poll();
    EXPECT_TRUE(result.has_value());
    // The fallback is not empty, so a lost answer can't pass for a successful submit in the
    // callers' comparisons.
    return result.value_or("no answer");
}

// Gives "id=name" strings in delivery order. The list is also empty when the callback never ran.
std::vector<std::string> namesOf(LocalLeaderboard& lb, const std::vector<std::string>& ids) {
    std::vector<std::string> names;
    lb.loadUsers(ids, [&](std::vector<LeaderboardProfile> ps) {
        for (auto& p : ps) names.push_back(p.id + "=" + p.userName);
    });
    lb.poll();
    return names;
}

TEST(LocalLeaderboard, KeepsEachUsersBestAcrossARestart) {
    TempDir dir;
    {
        // The inner scope destroys this instance before the next one opens the file, so what is
        // read afterwards can't come from live memory.
        LocalLeaderboard lb(dir / "scores.json", {{kBoard, "Top Ranked"}});
        EXPECT_EQ(submit(lb, "a", "ANN", 5000), "");
        EXPECT_EQ(submit(lb, "b", "BOB", 12340), "");
        EXPECT_EQ(submit(lb, "c", "CY", 5000), "");     // ties rank after who got there first
        EXPECT_EQ(submit(lb, "b", "BOB", 900), "");     // lower: the board stays
        EXPECT_EQ(submit(lb, "a", "ANNIE", 1234567), "");  // higher: moves up, and the new name holds
    }
    LocalLeaderboard again(dir / "scores.json", {{kBoard, "Top Ranked"}});
    Leaderboard b = scores(again);
    EXPECT_EQ(b.id, kBoard);
    EXPECT_EQ(b.title, "Top Ranked");
    // User a went from 5000 to 1234567, b kept 12340 in spite of the later 900, and c stayed at
    // 5000, which gives ranks 1, 2 and 3.
    EXPECT_THAT(rows(b), ElementsAre(Row{"a", 1234567, "1,234,567", 1}, Row{"b", 12340, "12,340", 2},
                                     Row{"c", 5000, "5,000", 3}));
    // Profiles follow the order asked for; the unknown "zz" is left out and the repeated "c" is
    // answered once.
    EXPECT_THAT(namesOf(again, {"c", "zz", "a", "c"}), ElementsAre("c=CY", "a=ANNIE"));
    EXPECT_THAT(rows(scores(again, 2)), ElementsAre(Row{"a", 1234567, "1,234,567", 1}, Row{"b", 12340, "12,340", 2}));
    // A maximum of zero means no rows, not an unlimited board.
    EXPECT_TRUE(rows(scores(again, 0)).empty());
}

TEST(LocalLeaderboard, AnUnknownBoardIsEmptyAndTitledByItsId) {
    TempDir dir;
    // No board titles are passed here, so the title can only fall back to the id that was asked
    // for.
    LocalLeaderboard lb(dir / "scores.json");
    Leaderboard b = scores(lb);
    EXPECT_EQ(b.title, kBoard);
    EXPECT_TRUE(b.scores.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "scores.json"));  // reading writes nothing
}

TEST(LocalLeaderboard, AnswersWaitForThePollAndOnesAskedInAnAnswerForTheNext) {
    TempDir dir;
    LocalLeaderboard lb(dir / "scores.json");
    std::vector<std::string> heard;
    lb.submitScore(kBoard, {"a", "ANN"}, 10, [&](bool, std::string) {
        heard.push_back("submit");
        // This call is made while poll() is handing out answers. Its own answer must be held for
        // the following poll, so the first poll ends with "submit" and "scores" alone.
        lb.loadUsers({"a"}, [&](std::vector<LeaderboardProfile>) { heard.push_back("users"); });
    });
    lb.loadScores(kBoard, 10, [&](bool, Leaderboard, std::string) { heard.push_back("scores"); });
    EXPECT_TRUE(heard.empty());
    lb.poll();
    EXPECT_THAT(heard, ElementsAre("submit", "scores"));
    lb.poll();
    EXPECT_THAT(heard, ElementsAre("submit", "scores", "users"));
}

TEST(LocalLeaderboard, ADamagedFileIsSetAsideAndTheBoardStartsEmpty) {
    // Each case pairs a label with the file's text. The last one is complete JSON with a user, a
    // numeric value and a profiles section, so its nesting is what must get it refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "{\"boards\": {"},
        {"empty file", ""},
        {"no profiles", R"({"boards": {}})"},
        {"a value in words", R"({"boards": {"top": [{"userId": "a", "value": "many"}]}, "profiles": {}})"},
        {"a score without a user", R"({"boards": {"top": [{"value": 5}]}, "profiles": {}})"},
        {"nested too deep", R"({"boards": {"top": [{"userId": "a", "value": 1, "x": [[[[[[[[1]]]]]]]]}]}, "profiles": {}})"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        test::writeFile(dir / "scores.json", text);
        // Capturing starts before the store is built, so a line logged during construction is
        // counted too.
        LogCapture log;
        LocalLeaderboard lb(dir / "scores.json");
        EXPECT_TRUE(scores(lb).scores.empty());
        std::vector<std::string> files = test::filesIn(dir.path());
        // Fatal, because files[0] is read next. One file means the damaged one was moved, not
        // copied.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_THAT(files[0], StartsWith("scores.json.corrupt-"));
        EXPECT_EQ(test::readFile(dir / files[0]), text);  // kept byte for byte
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], HasSubstr("kept as"));
        // The game goes on: the next score starts a fresh file and the damaged one stays aside.
        EXPECT_EQ(submit(lb, "a", "ANN", 70), "");
        // The two files are the new scores.json and the one set aside, and the store opened next
        // must find only the new score.
        EXPECT_EQ(test::filesIn(dir.path()).size(), 2u);
        LocalLeaderboard again(dir / "scores.json");
        EXPECT_THAT(rows(scores(again)), ElementsAre(Row{"a", 70, "70", 1}));
    }
}

TEST(LocalLeaderboard, ASecondDamagedFileDoesNotReplaceTheFirstOneSetAside) {
    TempDir dir;
    for (int i = 0; i < 2; ++i) {
        test::writeFile(dir / "scores.json", "damaged " + std::to_string(i));
        LogCapture log;
        // Construction alone, without a call or a poll, must be enough to move the damaged file
        // out of the way.
        LocalLeaderboard lb(dir / "scores.json");
    }
    std::vector<std::string> files = test::filesIn(dir.path());
    ASSERT_EQ(files.size(), 2u);
    std::vector<std::string> texts = {test::readFile(dir / files[0]), test::readFile(dir / files[1])};
    // The names of the set-aside files promise no order, so the contents are sorted before they
    // are compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_THAT(texts, ElementsAre("damaged 0", "damaged 1"));
}

TEST(LocalLeaderboard, AFailedSaveIsReportedAndTheScoreIsKeptForTheNextOne) {
    TempDir dir;
    LogCapture log;
    LocalLeaderboard lb(dir / "missing" / "scores.json");  // a folder that is not there
    // The folder name appears in the expected text because the error has to say which path failed.
    EXPECT_THAT(submit(lb, "a", "ANN", 70), HasSubstr("missing"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("could not save"));
    std::filesystem::create_directories(dir / "missing");
    // With the folder in place this save writes the whole board, so a's 70 from the failed attempt
    // reaches the file along with b's 50.
    EXPECT_EQ(submit(lb, "b", "BOB", 50), "");
    LocalLeaderboard again(dir / "missing" / "scores.json");
    EXPECT_THAT(rows(scores(again)), ElementsAre(Row{"a", 70, "70", 1}, Row{"b", 50, "50", 2}));
}

TEST(LocalLeaderboard, ASubmitWithoutAUserIsRefused) {
    TempDir dir;
    LocalLeaderboard lb(dir / "scores.json");
    EXPECT_THAT(submit(lb, "", "ANN", 70), HasSubstr("user id"));
    // The refusal comes before any save, so no file appears.
    EXPECT_FALSE(std::filesystem::exists(dir / "scores.json"));
}

TEST(LocalLeaderboard, ScoresAreFormattedWithThousandsSeparators) {
    // 999 and 1000 sit on either side of the first separator, and -1234 shows that the sign is not
    // counted as a digit. The smallest 64-bit value has no positive counterpart in its type, so a
    // formatter that simply negated it would overflow.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {64000, "64,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatScore(value), text) << value;
}

}  // namespace
}  // namespace sf
