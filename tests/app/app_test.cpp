// The swarmfront executable from outside: exit codes, messages and deterministic traces.
#include <gtest/gtest.h>

#include "app/run_game.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <fstream>
#include <string>
#include <vector>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using sf::test::runGame;
using sf::test::slurp;
using Result = sf::test::GameExit;

// Gives each test an empty place of its own for preferences, traces and scripts. The folder name
// joins the process id and the test name, so tests running side by side do not touch each other's
// files, and TearDown removes the whole folder even when an assertion has ended the test early.
struct AppTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sf-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Goes into a shell command line without quotes, so the temporary folder's path must hold no
    // spaces.
    std::string prefs() const { return "--prefs " + (dir / "prefs.json").string(); }
};

TEST_F(AppTest, SameSeedSameTrace) {
    std::string common = "--headless --seconds 5 --seed 7 " + prefs();
    Result a = runGame(common + " --trace " + (dir / "a.jsonl").string());
    // The first run may have saved preferences, and the second has to start from the same state
    // for the traces to match.
    fs::remove(dir / "prefs.json");
    Result b = runGame(common + " --trace " + (dir / "b.jsonl").string());
    ASSERT_EQ(a.code, 0) << a.out;
    ASSERT_EQ(b.code, 0) << b.out;
    std::string ta = slurp(dir / "a.jsonl"), tb = slurp(dir / "b.jsonl");
    // Two empty traces would also compare equal, so the equality below counts only once there is
    // content.
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, tb);
    EXPECT_NE(ta.find("\"ev\":\"scene\""), std::string::npos);
    EXPECT_NE(ta.find("\"ev\":\"log\""), std::string::npos);
    EXPECT_NE(ta.find("\"ev\":\"state\""), std::string::npos);
}

// The expected message names the scene file and then the path inside its JSON, down to the field
// with the wrong type.
TEST_F(AppTest, ContentErrorExitsThreeNamingFileAndPath) {
    Result r = runGame("--headless --seconds 1 " + prefs() + " --content " + std::string(SF_SOURCE_DIR) +
                       "/tests/app/fixtures/broken");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find("content/scenes/Start.json: /entities/0/components/0/delay: expected a number"),
              std::string::npos)
        << r.out;
}

// Content that once escaped as a generic failure: each is exit 3 naming the file.
TEST_F(AppTest, HostileContentExitsThreeNamingTheFile) {
    // The two cases fail at different stages: 1e400 is beyond the largest double, about 1.8e308,
    // so the parser itself gives up, while 2147483647 parses as an integer and is then refused by
    // the field's range.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"entities": [{"name": "A", "position": [1e400, 0]}]})", "content/scenes/Start.json: number overflow parsing '1e400'"},
        {R"({"entities": [{"name": "A", "components": [{"type": "ParticleBurst", "count": 2147483647}]}]})",
         "content/scenes/Start.json: /entities/0/components/0/count: 2147483647 is out of range 0..1000"},
    };
    for (const auto& [scene, says] : cases) {
        SCOPED_TRACE(says);
        fs::create_directories(dir / "content/scenes");
        // The temporary stream closes at the end of the statement, so the scene is fully on disk
        // before the game starts; opening it again for the next case truncates the old text.
        std::ofstream(dir / "content/scenes/Start.json") << scene;
        Result r = runGame("--headless --seconds 1 " + prefs() + " --content " + (dir / "content").string());
        EXPECT_EQ(r.code, 3) << r.out;
        EXPECT_NE(r.out.find(says), std::string::npos) << r.out;
    }
}

TEST_F(AppTest, UnknownSceneIsAContentError) {
    Result r = runGame("--headless --seconds 1 --scene Nowhere " + prefs());
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find("content/scenes/Nowhere.json: no such scene"), std::string::npos) << r.out;
}

TEST_F(AppTest, BadUsageExitsTwo) {
    // These three check the exit code alone; the table below also pins the message.
    EXPECT_EQ(runGame("--no-such-flag").code, 2);
    EXPECT_EQ(runGame("--fps 0").code, 2);
    EXPECT_EQ(runGame("--fps fast").code, 2);
    // A real file and a real folder, so the path cases fail because the path is of the wrong kind
    // and not because it is missing.
    std::ofstream(dir / "a-file") << "x";
    fs::create_directories(dir / "a-folder");
    // The numeric rows sit on the edges of parsing: nan and inf can be read as floating-point
    // values yet have to fail the range check, and 18446744073709551616 is 2^64, one more than an
    // unsigned 64-bit integer holds.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--seconds minus", "must be a number of seconds from 0 to 604800"},
        {"--seconds 1e30", "must be a number of seconds from 0 to 604800"},
        {"--seconds nan", "must be a number of seconds from 0 to 604800"},
        {"--seconds inf", "must be a number of seconds from 0 to 604800"},
        {"--seconds -1", "must be a number of seconds from 0 to 604800"},
        {"--screenshot-every 0 --out " + dir.string(), "must be a number of seconds above 0"},
        {"--seed -1", "must be a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "must be a whole number from 0 to 18446744073709551615"},
        {"--seed 1.5", "must be a whole number from 0 to 18446744073709551615"},
        {"--out " + (dir / "a-file").string(), "is a file, not a folder"},
        {"--audio-out " + (dir / "a-folder").string(), "is a folder, not a file"},
        {"--content " + (dir / "a-file").string(), "is not a folder"},
        {"--input " + (dir / "a-folder").string(), "not a regular file"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(args);
        // The case's arguments come last, so the --seconds rows give that option twice, first with
        // a valid 0; the second value must still be checked.
        Result r = runGame("--headless --seconds 0 " + prefs() + " " + args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(says), std::string::npos) << r.out;
    }
    // The largest accepted seed, one below the value refused in the table.
    EXPECT_EQ(runGame("--headless --seconds 0 --seed 18446744073709551615 " + prefs()).code, 0);
    Result v = runGame("--version");
    EXPECT_EQ(v.code, 0);
    EXPECT_NE(v.out.find("swarmfront"), std::string::npos);
    EXPECT_EQ(runGame("--help").code, 0);
}

TEST_F(AppTest, NoFolderForPreferencesExitsFour) {
    // Copied into strings before the variables are unset, because the pointer from getenv may not
    // stay valid after the environment changes.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    // Runs without prefs(), so the game has to find a folder from the environment it inherits from
    // this process.
    Result r = runGame("--headless --seconds 0");
    // Restored before the expectations, since the environment belongs to the whole process and
    // later tests run in it. A variable that was empty at first stays unset.
    if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
    if (!xdg.empty()) ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    EXPECT_EQ(r.code, 4) << r.out;
    EXPECT_NE(r.out.find("cannot run: neither XDG_DATA_HOME nor HOME is set"), std::string::npos) << r.out;
}

TEST_F(AppTest, UnreadablePrefsAreSetAsideAndTheGameStarts) {
    { std::ofstream(dir / "prefs.json") << "{not json"; }
    Result r = runGame("--headless --seconds 1 " + prefs());
    EXPECT_EQ(r.code, 0) << r.out;
    // Exit code 0 alone would not show what became of the broken file; this shows that a file was
    // left under the .bad name.
    EXPECT_TRUE(fs::exists(dir / "prefs.json.bad"));
}

// Both files are read on start-up workers; their lines still come in turn, before the scene's.
TEST_F(AppTest, UnreadablePrefsAndScoresAreLoggedInTurnBeforeTheScene) {
    { std::ofstream(dir / "prefs.json") << "{not json"; }
    { std::ofstream(dir / "prefs.scores.json") << "{not json"; }
    Result r = runGame("--headless --seconds 0.5 --seed 1 " + prefs() + " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string trace = slurp(dir / "t.jsonl");
    const size_t prefsLine = trace.find("prefs: " + (dir / "prefs.json").string() + " is unreadable");
    // The scores path is the one scoresFileFor derives: prefs.json leads to prefs.scores.json in
    // the same folder.
    const size_t boardLine = trace.find("leaderboard: " + (dir / "prefs.scores.json").string() + " is unreadable");
    const size_t scene = trace.find("\"ev\":\"scene\"");
    ASSERT_NE(prefsLine, std::string::npos) << trace;
    ASSERT_NE(boardLine, std::string::npos) << trace;
    // Offsets in the trace stand for order, as a smaller one lies on an earlier line.
    EXPECT_LT(prefsLine, boardLine);
    EXPECT_LT(boardLine, scene);
}

}  // namespace

namespace {

// The 16-bit samples of a canonical WAV file as written by the game.
std::vector<int16_t> wavSamples(const fs::path& p) {
    std::string d = slurp(p);
    std::vector<int16_t> out;
    size_t at = d.find("data");
    // Anything that is not a WAV file gives an empty vector, which then fails the caller's size
    // check.
    if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0 || at == std::string::npos) return out;
    // Skips the "data" tag and its four-byte length, then joins byte pairs with the low byte
    // first: 0x34 0x12 becomes 0x1234. The uint8_t casts keep a byte of 0x80 or more from
    // spreading its sign over the high half, and an odd last byte is dropped.
    for (size_t i = at + 8; i + 1 < d.size(); i += 2) out.push_back(int16_t(uint8_t(d[i]) | (uint8_t(d[i + 1]) << 8)));
    return out;
}

TEST_F(AppTest, ScriptedTapPlaysASoundHeardInTheWavOutput) {
    { std::ofstream(dir / "tap.jsonl") << "{\"t\": 1.0, \"tap\": 0, \"x\": 137, \"y\": 132}\n"; }
    Result r = runGame("--headless --scene Showcase --seconds 2 --seed 3 " + prefs() + " --input " +
                       (dir / "tap.jsonl").string() + " --audio-out " + (dir / "run.wav").string() + " --trace " +
                       (dir / "t.jsonl").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(slurp(dir / "t.jsonl").find("{\"ev\":\"sound\",\"frame\":"), std::string::npos);
    std::vector<int16_t> s = wavSamples(dir / "run.wav");
    // The bound is 167580 samples, 95 percent of the 176400 that two full seconds hold.
    ASSERT_GT(s.size(), 44100u * 2 * 19 / 10);  // two seconds of stereo at 44.1 kHz, near enough
    // Takes a half-open range of sample indices with both channels interleaved, so one second is
    // 88200 entries. Widening to int before abs keeps -32768 from overflowing.
    auto peak = [&](size_t from, size_t to) {
        int m = 0;
        for (size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::abs(int(s[i])));
        return m;
    };
    // Covers the first 0.9 seconds, stopping short of the tap at 1.0; the next check covers 1.0 to
    // 1.5.
    EXPECT_EQ(peak(0, 44100 * 2 * 9 / 10), 0);              // silence before the tap
    EXPECT_GT(peak(44100 * 2, 44100 * 2 * 15 / 10), 1000);  // the chime after it
}

// Esc and P in play pause it (game time stands still) rather than leave for the menu.
TEST_F(AppTest, EscAndPInPlayPauseTheGameAndPResumesIt) {
    // gameSeconds is the game time expected at the end of a three-second run. Script times go on
    // through a pause: the first case stops at 1.0 for good, while the second stops at 1.0,
    // resumes at 2.0 and plays one more second, which makes 2.0.
    struct Case { const char* script; double gameSeconds; };
    const Case cases[] = {
        {"{\"t\": 1.0, \"key\": \"escape\", \"down\": true}\n{\"t\": 1.1, \"key\": \"escape\", \"down\": false}\n", 1.0},
        {"{\"t\": 1.0, \"key\": \"p\", \"down\": true}\n{\"t\": 1.1, \"key\": \"p\", \"down\": false}\n"
         "{\"t\": 2.0, \"key\": \"p\", \"down\": true}\n{\"t\": 2.1, \"key\": \"p\", \"down\": false}\n", 2.0},
    };
    for (const Case& c : cases) {
        { std::ofstream(dir / "keys.jsonl") << c.script; }
        // The earlier case may have saved preferences, and each case has to begin from none.
        fs::remove(dir / "prefs.json");
        Result r = runGame("--headless --scene ClassicMode --seconds 3 --seed 5 " + prefs() + " --input " +
                           (dir / "keys.jsonl").string() + " --trace " + (dir / "t.jsonl").string());
        ASSERT_EQ(r.code, 0) << r.out;
        std::ifstream in(dir / "t.jsonl");
        double lastT = -1;
        bool leftPlay = false;
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            // Overwritten on each line, so what remains is the game time of the last one; a trace
            // with no lines leaves -1 and fails the check.
            lastT = j["t"].get<double>();
            // The name is looked up only for scene events, because && stops at the first false
            // test.
            leftPlay |= j["ev"] == "scene" && j["name"] != "ClassicMode";
        }
        EXPECT_FALSE(leftPlay) << c.script;
        EXPECT_NEAR(lastT, c.gameSeconds, 0.05) << c.script;
    }
}

// Attract mode from the start: the card hands over, and the pilot leaves the menu for a game.
TEST_F(AppTest, AutopilotWithoutASceneStartsAClassicGameFromTheMenu) {
    // No --scene is given, so the game has to reach play through its own start-up scenes.
    Result r = runGame("--headless --autopilot --seconds 9 --seed 5 " + prefs() + " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::string t = slurp(dir / "t.jsonl");
    size_t menu = t.find("\"name\":\"Menu\"");
    size_t game = t.find("\"name\":\"ClassicMode\"");
    ASSERT_NE(menu, std::string::npos) << t.substr(0, 2000);
    ASSERT_NE(game, std::string::npos) << t.substr(0, 2000);
    // Each find returns the first match, so this compares the first time either scene was loaded.
    EXPECT_LT(menu, game);
}

// A session recorded in a window under Xvfb (tests/app/fixtures/replay): a click past the card,
// a click on the classic button, the right arrow held, a shot, the left arrow. Played headless
// (by a player who answered the consent popup before) it comes out frame for frame the same
// each time, with the clicks and keys taking effect.
TEST_F(AppTest, TheCheckedInRecordingReplaysFrameForFrame) {
    const std::string session = std::string(SF_SOURCE_DIR) + "/tests/app/fixtures/replay/session.jsonl";
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        // Written afresh in each round, so anything the first replay saved cannot change the
        // second.
        std::ofstream(dir / "prefs.json") << "{\"version\": 1, \"values\": {\"npa\": {\"int\": 1}}}";
        const fs::path t = dir / ("replay" + std::to_string(i) + ".jsonl");
        // Neither --seconds nor --seed is passed; the length of the run follows the recorded
        // steps.
        Result r = runGame("--headless --input " + session + " " + prefs() + " --trace " + t.string());
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("ran 444 frames"), std::string::npos) << r.out;  // one per recorded step
        traces[i] = slurp(t);
    }
    EXPECT_EQ(traces[0], traces[1]);
    const std::string& t = traces[0];
    size_t menu = t.find("\"name\":\"Menu\""), game = t.find("\"name\":\"ClassicMode\"");
    ASSERT_NE(menu, std::string::npos) << t.substr(0, 1500);
    ASSERT_NE(game, std::string::npos) << t.substr(0, 1500);
    EXPECT_LT(menu, game);
    EXPECT_NE(t.find("\"name\":\"player_laser\""), std::string::npos);  // the space bar's shot
    // Cut from the last state event onwards, so the shipX found below is the final position and
    // not an earlier one.
    const std::string last = t.substr(t.rfind("\"ev\":\"state\""));
    size_t at = last.find("\"shipX\":");
    ASSERT_NE(at, std::string::npos);
    // The 8 is the length of "shipX": with its quotes and colon, which puts stof at the number.
    EXPECT_GT(std::stof(last.substr(at + 8)), 0.5f);  // the right arrow's move, less the left's
}

// A run that stops on a content error keeps what it recorded, for a bug report.
TEST_F(AppTest, ARunEndingOnAContentErrorLeavesItsRecording) {
    const fs::path rec = dir / "rec.jsonl";
    // The fixture's content lets the game start and fails later, so there are frames to record
    // before the error.
    Result r = runGame("--headless --seconds 3 --seed 9 " + prefs() + " --record " + rec.string() + " --content " +
                       std::string(SF_SOURCE_DIR) + "/tests/app/fixtures/late_error");
    EXPECT_EQ(r.code, 3) << r.out;
    EXPECT_NE(r.out.find("recording is kept in " + rec.string()), std::string::npos) << r.out;
    const std::string recorded = slurp(rec);
    EXPECT_NE(recorded.find("{\"seed\": 9}"), std::string::npos);
    size_t frames = 0;
    // Moving at one past each match makes the next search find the following frame and not the
    // same one again.
    for (size_t at = 0; (at = recorded.find("{\"dt\":", at)) != std::string::npos; ++at) ++frames;
    EXPECT_EQ(frames, 30u);  // the half second before the broken menu
    // A recording that cannot be opened because its folder does not exist counts as bad usage,
    // code 2, unlike the content error above.
    Result bad = runGame("--headless --seconds 1 " + prefs() + " --record " + (dir / "no/such/dir/r.jsonl").string());
    EXPECT_EQ(bad.code, 2) << bad.out;
}

// The line is valid JSON but its time is a string; the message has to give the script's name and
// line number.
TEST_F(AppTest, BadInputScriptIsBadUsage) {
    { std::ofstream(dir / "bad.jsonl") << "{\"t\": \"soon\"}\n"; }
    Result r = runGame("--headless --seconds 1 " + prefs() + " --input " + (dir / "bad.jsonl").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("bad.jsonl:1:"), std::string::npos) << r.out;
}

// SIGTERM in the middle of play goes the quit path: a clean exit, and the store on disk holds the
// score and coins the run had reached.
TEST_F(AppTest, SigtermDuringPlayQuitsCleanlyAndKeepsTheScore) {
    const fs::path trace = dir / "t.jsonl";
    // exec replaces the shell with the game, so the process id from fork is the game's own and
    // SIGTERM reaches it directly. The very long --seconds keeps the run from ending before the
    // signal does it.
    const std::string cmd = std::string("exec ") + SF_SWARMFRONT + " --headless --autopilot --scene ClassicMode --seconds 100000 --seed 4 " +
                            prefs() + " --trace " + trace.string() + " >" + (dir / "log.txt").string() + " 2>&1";
    pid_t game = fork();
    if (game == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), (char*)nullptr);
        // Reached only if execl fails. _exit leaves without running the test process's exit
        // handlers or flushing its copied buffers a second time.
        _exit(127);
    }
    ASSERT_GT(game, 0);
    // Reads the trace while the game is still writing it and returns the latest value of a key, or
    // -1 when the key has not appeared yet.
    auto lastReading = [&](const std::string& key) {
        const std::string t = slurp(trace), k = "\"" + key + "\":";
        size_t at = t.rfind(k);
        return at == std::string::npos ? -1 : std::atoi(t.c_str() + at + k.size());  // a line half written reads 0
    };
    // Polls up to 600 times at 50 ms, so it waits about 30 seconds for the first point.
    for (int i = 0; i < 600 && lastReading("score") <= 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Taken before the signal while play goes on, so both are lower bounds; the stored values may
    // be higher, hence the GE checks below.
    const int score = lastReading("score"), coins = lastReading("coins");
    ASSERT_GT(score, 0) << "the autopilot scored nothing: " << slurp(dir / "log.txt");
    kill(game, SIGTERM);
    int status = 0;
    // Waits until the game has ended, so the preferences read below are what it left on disk.
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of quitting";
    EXPECT_EQ(WEXITSTATUS(status), 0) << slurp(dir / "log.txt");
    const std::string stored = slurp(dir / "prefs.json");
    // Finds the quoted key and then the next "int": after it, as in "lives": {"int": 2}; the 6 is
    // the length of that tag. A missing key gives -1, which fails the checks below.
    auto storedInt = [&](const std::string& key) {
        size_t at = stored.find("\"" + key + "\"");
        if (at != std::string::npos) at = stored.find("\"int\":", at);
        return at == std::string::npos ? -1 : std::atoi(stored.c_str() + at + 6);
    };
    EXPECT_GE(storedInt("HiScore"), score) << stored;
    EXPECT_GE(storedInt("coinScoreValue"), coins) << stored;
    EXPECT_EQ(storedInt("lives"), 2) << stored;             // the clean-up scene ran
    // The key must be absent altogether; a stored zero would fail too.
    EXPECT_EQ(stored.find("currentArcadeScore"), std::string::npos) << stored;
}

}  // namespace
