/*
 * Checks how path documents are turned into waypoint lists under the entry, dive, bonus and boss
 * rules, and what is logged when a document or an index is faulty. Small XML texts are built in
 * memory and mostly go through one helper, which runs the chosen reading and hands back just the
 * points it added, or nothing if it failed. Log lines are caught by an object that takes over the
 * content log while it lives, so two of them must not overlap. Documents stay known between
 * readings, so several tests read the same text more than once.
 */
#include "game/enemies/flight/path_resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>

#include "platform/core/scene_loader.h"
#include "platform/storage/content_log.h"

namespace sf::game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The declaration counts as the first top-level node and the dive reading takes the second as its
// root. Without it, an otherwise good document fails with "no root node".
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

std::string doc(const std::string& body) { return kDecl + body; }
// The boss reading searches for an element called Data, while entry and dive accept a root of any
// name. Wrapping the points in Data therefore suits every reading.
std::string data(const std::string& points) { return doc("<Data>" + points + "</Data>"); }

class LogCapture {
public:
    // The handler keeps a pointer to this object, so the object must stay where it was built for
    // as long as the handler is installed.
    LogCapture() { setContentLog([this](std::string_view l) { lines.emplace_back(l); }); }
    // An empty handler is installed here and the previous one is not restored. A capture nested in
    // another would leave the outer one without lines.
    ~LogCapture() { setContentLog({}); }
    std::vector<std::string> lines;
};

// Entry and EntryWithSpot call the same function and differ only in whether an end point is
// passed.
enum class Reading { Entry, EntryWithSpot, Dive, Bonus, Boss };

constexpr Vec2 kSpot{0.5f, 2.f};

// Runs one reading into a list that already holds a point, so every case also checks that the
// reading appends rather than replaces. The bonus reading must fill both of its lists alike.
std::optional<std::vector<Vec3>> read(Reading reading, const std::string& xml, float x) {
    // Points from a document have z = 0, so a point with z = 9 cannot be mistaken for one that was
    // read.
    const Vec3 earlier{9, 9, 9};
    // The tests for faulty documents look for this name in the log line.
    TextResource res{"Test/path", xml};
    std::vector<Vec3> vlist{earlier}, initvlist{earlier};
    bool ok = false;
    switch (reading) {
        case Reading::Entry: ok = readEntryPath(res, x, std::nullopt, vlist); break;
        case Reading::EntryWithSpot: ok = readEntryPath(res, x, kSpot, vlist); break;
        case Reading::Dive: ok = readDivePath(res, x, vlist); break;
        case Reading::Bonus:
            ok = readBonusPath(res, x, vlist, initvlist);
            // Compared before success is examined, so the two lists must also agree after a failed
            // reading.
            EXPECT_EQ(vlist, initvlist);
            break;
        case Reading::Boss: ok = readBossPath(res, vlist); break;
    }
    EXPECT_EQ(vlist.front(), earlier) << "the list was emptied";
    if (!ok) {
        EXPECT_EQ(vlist.size(), 1u) << "a failed reading added points";
        // Failure is reported as no value at all, which keeps it apart from a good document
        // without points, such as a self-closed root, which gives an empty list.
        return std::nullopt;
    }
    // The earlier point is taken off again so that the expected lists need to name only what the
    // reading added.
    vlist.erase(vlist.begin());
    return vlist;
}

struct Case {
    const char* what;
    Reading reading;
    // Has no effect on the boss reading, which takes no position and never mirrors.
    float entityX;
    std::string xml;
    std::vector<Vec3> expected;
};

TEST(PathResource, Readings) {
    // The point lies off the centre line, so a kept 1.5 and a mirrored -1.5 can be told apart.
    const std::string point = data("<Vector3>1.5,-2.25</Vector3>");
    // Dive mirrors only when x is greater than 0.25 and entry only when x is less than 0, which -0
    // is not. End points stay unmirrored: with the entity at -0.1, 1.5 turns into -1.5 but the
    // spot keeps its 0.5. In the exact parsing case 16777217 is 2^24 + 1, which a float cannot
    // hold, so it rounds to 16777216.
    const std::vector<Case> cases = {
        // Mirror rules at their boundaries.
        {"dive right of 0.25 mirrors", Reading::Dive, 1.0f, point, {{-1.5f, -2.25f, 0}, {1.0f, -7, 0}}},
        {"dive at 0.25 exactly keeps", Reading::Dive, 0.25f, point, {{1.5f, -2.25f, 0}, {0.25f, -7, 0}}},
        {"dive at 0.1 keeps", Reading::Dive, 0.1f, point, {{1.5f, -2.25f, 0}, {0.1f, -7, 0}}},
        {"dive just past 0.25 mirrors", Reading::Dive, 0.2501f, point,
         {{-1.5f, -2.25f, 0}, {0.2501f, -7, 0}}},
        {"dive far left keeps", Reading::Dive, -3.0f, point, {{1.5f, -2.25f, 0}, {-3.0f, -7, 0}}},
        {"entry left of 0 mirrors", Reading::Entry, -0.1f, point, {{-1.5f, -2.25f, 0}}},
        {"entry at 0 keeps", Reading::Entry, 0.0f, point, {{1.5f, -2.25f, 0}}},
        {"entry at -0 keeps", Reading::Entry, -0.0f, point, {{1.5f, -2.25f, 0}}},
        {"entry ends on the spot", Reading::EntryWithSpot, -0.1f, point,
         {{-1.5f, -2.25f, 0}, {kSpot.x, kSpot.y, 0}}},
        {"bonus left of 0 mirrors", Reading::Bonus, -0.1f, point, {{-1.5f, -2.25f, 0}}},
        {"bonus at 0 keeps", Reading::Bonus, 0.0f, point, {{1.5f, -2.25f, 0}}},
        {"boss never mirrors", Reading::Boss, 0, point, {{1.5f, -2.25f, 0}}},

        // An empty root: only the end points are left.
        {"empty root, dive", Reading::Dive, 1.0f, data(""), {{1.0f, -7, 0}}},
        {"empty root, entry with spot", Reading::EntryWithSpot, 1.0f, data(""), {{kSpot.x, kSpot.y, 0}}},
        {"self-closed root, entry", Reading::Entry, 1.0f, doc("<Data/>"), {}},
        {"empty root, bonus", Reading::Bonus, 1.0f, data(""), {}},
        {"empty root, boss", Reading::Boss, 0, data(""), {}},

        // Fields and numbers.
        {"third field ignored", Reading::Boss, 0, data("<p>0.5,1,9</p>"), {{0.5f, 1, 0}}},
        {"junk after the second field ignored", Reading::Boss, 0, data("<p>0.5,1,x,,</p>"),
         {{0.5f, 1, 0}}},
        {"white space around numbers", Reading::Boss, 0, data("<p>\n\t 0.5 ,\t-1\r\n</p>"),
         {{0.5f, -1, 0}}},
        {"signs, exponents and bare fractions", Reading::Boss, 0, data("<p>+.5,-1e-1</p>"),
         {{0.5f, -0.1f, 0}}},
        {"exact float parsing", Reading::Boss, 0, data("<p>0.1,16777217</p>"), {{0.1f, 16777216.f, 0}}},
        {"points in document order, names not examined", Reading::Boss, 0,
         data("<a>1,2</a><Vector3>3,4</Vector3><a>5,6</a>"), {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}},
        {"inner text gathers nested text", Reading::Boss, 0, data("<p><x>1</x>,<y>2</y></p>"),
         {{1, 2, 0}}},
        {"CDATA and entities are text", Reading::Boss, 0,
         data("<p><![CDATA[1,]]>&#50;</p>"), {{1, 2, 0}}},
        {"bare text among the children is a point too", Reading::Boss, 0, data("1,2<p>3,4</p>"),
         {{1, 2, 0}, {3, 4, 0}}},

        // The root is the second top-level node, whatever its name.
        {"root name not examined", Reading::Dive, 0, doc("<Path><p>1,2</p></Path>"),
         {{1, 2, 0}, {0, -7, 0}}},
        {"a comment before the root becomes the root", Reading::Dive, 0,
         doc("<!-- drawn by hand --><Data><p>1,2</p></Data>"), {{0, -7, 0}}},
        {"boss finds Data anywhere", Reading::Boss, 0, doc("<Path><Data>1,2</Data></Path>"),
         {{1, 2, 0}}},
        {"a byte order mark is not a node", Reading::Boss, 0, "\xef\xbb\xbf" + data("<p>1,2</p>"),
         {{1, 2, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        auto got = read(c.reading, c.xml, c.entityX);
        // A failed ASSERT leaves the whole test, so the cases after it do not run. It has to come
        // before the dereference below.
        ASSERT_TRUE(got.has_value());
        EXPECT_THAT(*got, ElementsAreArray(c.expected));
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
}

// Numbers read the same whatever the process locale says about decimal separators.
struct CommaDecimals : std::numpunct<char> {
    // Under these rules 1234.5 is written 1.234,5. A reader that followed the global locale would
    // not take "1.5" as one and a half.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(PathResource, DecimalCommaLocaleDoesNotChangeTheReading) {
    // Setting the current global locale again changes nothing on the C++ side, but the call
    // returns it so that it can be put back later.
    const std::locale before = std::locale::global(std::locale());
    // A null argument only asks for the current setting. The answer is copied because later
    // setlocale calls may overwrite the returned buffer.
    std::string cBefore = std::setlocale(LC_ALL, nullptr);
    try {
        // A named locale also switches the C library; without one installed, a facet stands in.
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        // The locale takes ownership of the facet and deletes it, so the bare `new` needs no
        // matching delete.
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    }
    // If the comma were not in force, the readings below would pass without proving anything.
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    auto dive = read(Reading::Dive, data("<p>1.5,-2.25</p><p>0.125,3</p>"), 1.0f);
    auto boss = read(Reading::Boss, data("<p>1.5,-2.25</p>"), 0);
    // Both locales are restored before the results are asserted, because a failing ASSERT returns
    // at once and would leave the comma in force for later tests.
    std::locale::global(before);
    std::setlocale(LC_ALL, cBefore.c_str());
    ASSERT_TRUE(dive && boss);
    // At x = 1 the dive mirrors both points, so 0.125 becomes -0.125, and then closes in its own
    // column at (1, -7).
    EXPECT_THAT(*dive, ElementsAre(Vec3{-1.5f, -2.25f, 0}, Vec3{-0.125f, 3, 0}, Vec3{1, -7, 0}));
    EXPECT_THAT(*boss, ElementsAre(Vec3{1.5f, -2.25f, 0}));
}

TEST(PathResource, FaultyResourcesAddNothingAndLogOneLineNamingThem) {
    struct Bad {
        const char* what;
        Reading reading;
        std::string xml;
        // Only a fragment of the expected log line; the rest of the wording is left open.
        std::string says;
    };
    // Fields are split at commas, so "1,5;2,25" has "5;2" as its second field, which is no number.
    // Point numbers in the log count from 0: the lone "5" after two good points is point 2, and a
    // comment between points takes up a number of its own. 1e39 is beyond the largest float,
    // whereas 1e38 fits in one and is refused all the same.
    const std::vector<Bad> cases = {
        {"empty text", Reading::Dive, "", "malformed XML"},
        {"not XML", Reading::Dive, "1.5,-2.25", "malformed XML"},
        {"unclosed element", Reading::Dive, data("<p>1,2"), "malformed XML"},
        {"mismatched tags", Reading::Entry, doc("<Data><p>1,2</q></Data>"), "malformed XML"},
        {"no declaration, so nothing after the root", Reading::Dive, "<Data><p>1,2</p></Data>",
         "no root node"},
        {"declaration only", Reading::Bonus, kDecl, "malformed XML"},
        {"one field", Reading::Dive, data("<p>1.5</p>"), "fewer than two fields"},
        {"empty point", Reading::Entry, data("<p></p>"), "fewer than two fields"},
        {"empty second field", Reading::Dive, data("<p>1.5,</p>"), "two numbers"},
        {"decimal comma in the document", Reading::Dive, data("<p>1,5;2,25</p>"), "two numbers"},
        {"words", Reading::Boss, data("<p>a,b</p>"), "two numbers"},
        {"trailing junk in a number", Reading::Boss, data("<p>1.5x,2</p>"), "two numbers"},
        {"out of float range", Reading::Boss, data("<p>1e39,2</p>"), "two numbers"},
        {"not finite", Reading::Boss, data("<p>nan,2</p>"), "two numbers"},
        {"finite but far beyond the field", Reading::Dive, data("<p>1.16,1e38</p>"), "two numbers"},
        {"a bad point after good ones", Reading::Dive, data("<p>1,2</p><p>3,4</p><p>5</p>"),
         "point 2"},
        {"a comment among the points", Reading::Bonus, data("<p>1,2</p><!-- x --><p>3,4</p>"),
         "point 1"},
        {"boss without Data", Reading::Boss, doc("<Path><p>1,2</p></Path>"), "Data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(read(c.reading, c.xml, 1.0f).has_value());
        // An ASSERT is needed here because the checks below index the first line.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], HasSubstr("Test/path"));
        EXPECT_THAT(log.lines[0], HasSubstr(c.says));
    }
}

// Documents are kept once read: every later reading of the same text, by any rule, must agree
// with a fresh one, and a faulty reading must still log each time.
TEST(PathResource, RepeatedReadingsOfOneDocumentAgree) {
    const std::string path = doc("<Path><p>1,2</p><p>-3,4</p></Path>");  // no Data element
    // The second round meets a document that the first has already read, and its results and its
    // log line must be the same.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LogCapture log;
        // The mirrored reading comes first on purpose of the check: if it changed the stored
        // points, the unmirrored reading two lines down would give 3 where -3 is expected.
        auto mirrored = read(Reading::Entry, path, -1);
        auto dive = read(Reading::Dive, path, 1);
        auto kept = read(Reading::Entry, path, 1);
        EXPECT_FALSE(read(Reading::Boss, path, 0).has_value());
        ASSERT_TRUE(mirrored && dive && kept);
        EXPECT_THAT(*mirrored, ElementsAre(Vec3{-1, 2, 0}, Vec3{3, 4, 0}));
        EXPECT_THAT(*dive, ElementsAre(Vec3{-1, 2, 0}, Vec3{3, 4, 0}, Vec3{1, -7, 0}));
        EXPECT_THAT(*kept, ElementsAre(Vec3{1, 2, 0}, Vec3{-3, 4, 0}));
        // Three good readings and one failed one leave a single line, in the second round as well
        // as in the first.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], HasSubstr("Data"));
    }
}

// Reading the entry folder ahead logs nothing, even for a faulty document, and changes no reading:
// the faulty one still logs when it is read, the good one reads as it would have. A content
// folder without the entry folder is no error.
TEST(PathResource, ReadingAheadTheEntryFolderIsSilentAndChangesNoReading) {
    // The process id keeps test runs going on at the same time out of each other's folder, and
    // remove_all clears what an earlier run with the same id may have left.
    const auto root = std::filesystem::temp_directory_path() / ("sf-path-ahead-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    {
        LogCapture log;
        // At this point the content root itself does not exist either, so the read-ahead has no
        // folder to list.
        SceneLoader bare(root);
        readAheadEntryPaths(bare);
        EXPECT_TRUE(log.lines.empty());
    }
    std::filesystem::create_directories(root / "resources" / "paths");
    const std::string good = data("<p>2.5,1</p><p>-1,3</p>"), bad = data("<p>1,2</p><p>7</p>");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the loader gets to it.
    std::ofstream(root / "resources" / "paths" / "good.xml") << good;
    std::ofstream(root / "resources" / "paths" / "bad.xml") << bad;
    SceneLoader content(root);
    LogCapture log;
    readAheadEntryPaths(content);
    EXPECT_TRUE(log.lines.empty());
    // The text equals that of the file, so this reading can meet what the read-ahead kept. At x =
    // -1 both signs turn: 2.5 becomes -2.5 and -1 becomes 1.
    auto got = read(Reading::Entry, good, -1);
    ASSERT_TRUE(got.has_value());
    EXPECT_THAT(*got, ElementsAre(Vec3{-2.5f, 1, 0}, Vec3{1, 3, 0}));
    EXPECT_FALSE(read(Reading::Entry, bad, 1).has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("point 1"));
    std::filesystem::remove_all(root);
}

// More distinct documents than are kept: the oldest make way, and none is confused with another.
TEST(PathResource, ManyDistinctDocumentsEachReadTheirOwnPoints) {
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 150; ++i) {
            // The documents differ only in x, from 0 to 149, so a mix-up would show as a wrong
            // number. The second round asks again for documents that have made way in the
            // meantime.
            auto got = read(Reading::Entry, data("<p>" + std::to_string(i) + ",1</p>"), 1);
            ASSERT_TRUE(got.has_value()) << i;
            EXPECT_THAT(*got, ElementsAre(Vec3{float(i), 1, 0})) << i;
        }
}

TEST(PathResource, DeepNestingIsReadWithoutRecursion) {
    // One call per level would need 200000 nested calls, enough to exhaust an ordinary stack. The
    // text "1,2" sits at the innermost level and must still be found.
    const int depth = 200000;
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<a>";
        close += "</a>";
    }
    LogCapture log;
    auto got = read(Reading::Boss, data("<p>" + open + "1,2" + close + "</p>"), 0);
    ASSERT_TRUE(got.has_value());
    EXPECT_THAT(*got, ElementsAre(Vec3{1, 2, 0}));
}

// The middle resource has two points and the values rise from 1 to 4, so a lost, doubled or
// swapped resource changes the joined list.
std::vector<TextResource> threeResources() {
    return {{"Bonus/a", data("<p>1,1</p>")},
            {"Bonus/b", data("<p>2,2</p><p>3,3</p>")},
            {"Bonus/c", data("<p>4,4</p>")}};
}

TEST(PathResource, BonusResourcesReadIntoTheSameListsAreJoinedInListOrder) {
    std::vector<Vec3> vlist, initvlist;
    // The lists are not cleared between calls. Each reading adds its points, mirrored here because
    // x = -1, to the end of both.
    for (const auto& res : threeResources()) ASSERT_TRUE(readBonusPath(res, -1, vlist, initvlist));
    const std::vector<Vec3> joined = {{-1, 1, 0}, {-2, 2, 0}, {-3, 3, 0}, {-4, 4, 0}};
    EXPECT_EQ(vlist, joined);
    EXPECT_EQ(initvlist, joined);
}

TEST(PathResource, IndexOutsideTheListIsLoggedWithTheReader) {
    const auto list = threeResources();
    // -1 lies just below the valid range and 3 just past the end of a list of three.
    for (int index : {-1, 3, 1000}) {
        SCOPED_TRACE(index);
        LogCapture log;
        EXPECT_EQ(pathResourceAt(list, index, "bossMove"), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], HasSubstr("bossMove"));
        EXPECT_THAT(log.lines[0], HasSubstr(std::to_string(index)));
    }
    // The result points into the list itself, so it is valid only while the list lives and is not
    // resized.
    EXPECT_EQ(pathResourceAt(list, 2, "bossMove"), &list[2]);
    LogCapture log;
    EXPECT_EQ(pathResourceAt({}, 0, "MoveAttack"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(PathResource, EntryFromAListFallsBackToTheFirstResource) {
    std::vector<TextResource> list = threeResources();
    // "broken" has no comma and so counts as a single field, which makes this resource fail.
    list[1].text = data("<p>broken</p>");
    struct Case {
        int index;
        bool ok;
        std::vector<Vec3> expected;
        size_t logLines;
    };
    // A good choice logs nothing. A faulty one and an index outside the list each cost one line
    // and give the first resource's point instead. The spot closes the list once in each case, so
    // a failed first try leaves nothing behind.
    const std::vector<Case> cases = {
        {2, true, {{4, 4, 0}, {kSpot.x, kSpot.y, 0}}, 0},
        {1, true, {{1, 1, 0}, {kSpot.x, kSpot.y, 0}}, 1},  // the faulty one is logged
        {7, true, {{1, 1, 0}, {kSpot.x, kSpot.y, 0}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        LogCapture log;
        std::vector<Vec3> vlist;
        EXPECT_EQ(readEntryPath(list, c.index, 1.0f, kSpot, vlist), c.ok);
        EXPECT_EQ(vlist, c.expected);
        EXPECT_EQ(log.lines.size(), c.logLines);
    }

    // The chosen resource is now also the one to fall back on. A second try would log the same
    // fault again, so a single line shows that none was made.
    list[0].text = "";
    LogCapture log;
    std::vector<Vec3> vlist;
    EXPECT_FALSE(readEntryPath(list, 0, 1.0f, kSpot, vlist)) << "no second try of the same one";
    EXPECT_TRUE(vlist.empty());
    EXPECT_EQ(log.lines.size(), 1u);
    // An empty list offers nothing to choose and nothing to fall back on, so the reading fails and
    // leaves the points untouched.
    EXPECT_FALSE(readEntryPath(std::span<const TextResource>{}, 0, 1.0f, kSpot, vlist));
    EXPECT_TRUE(vlist.empty());
}

}  // namespace
}  // namespace sf::game
