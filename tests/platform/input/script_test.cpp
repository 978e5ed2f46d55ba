// Scripted input: the file format, its errors, and events reaching the readings on time while a
// world runs its frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_driver.h"

using namespace sf;

namespace {

// Parses scripts of one JSON object per line and plays them into an Input through an InputDriver
// that runs as a system of a World. Each w.frame() moves time on, and the driver passes over the
// events that have come due, so the tests count 60 Hz frames to check when each one lands. The
// format tests need no world: they look at the parsed events, seed and frame steps, and at the
// file and line named in an InputScriptError.
struct ScriptedWorld : ::testing::Test {
    World w;
    Input in;
    InputDriver driver{w, in};
    void SetUp() override {
        log::setQuiet(true);
        w.setSystems({&driver});
    }
    // Runs 60 Hz frames until `pred` holds; the frame number it first held at, or -1.
    template <class F>
    int firstFrame(F pred, int limit = 300) {
        // Counting starts anew with each call while the world's time runs on, so results of
        // successive calls add up.
        for (int f = 1; f <= limit; ++f) {
            w.frame(1.0 / 60);
            if (pred()) return f;
        }
        return -1;
    }
};

TEST_F(ScriptedWorld, EventsArriveInTheFrameTheirTimeIsReached) {
    // The key line stands last although it is due at 0.5; lines need not be in order of time.
    in.setScript(InputScript::parse(R"(
{"t": 0.25, "axis": "Horizontal", "value": -1}
{"t": 0.5, "touch": 0, "phase": "began", "x": 270, "y": 400}
{"t": 0.75, "touch": 0, "phase": "moved", "x": 300, "y": 410}
{"t": 1.0, "touch": 0, "phase": "ended"}
{"t": 1.0, "axis": "Horizontal", "value": null}
{"t": 0.5, "key": "space", "down": true}
)", "s.jsonl"));
    // 15 frames of 1/60 s make 0.25 s. Each later wait is another 0.25 s, hence 15 every time.
    EXPECT_EQ(firstFrame([&] { return in.axis("Horizontal") == -1; }), 15);
    EXPECT_EQ(firstFrame([&] { return in.touchCount() == 1; }), 15);  // frame 30 in all
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(0).position, Vec2(270, 400));
    // Due at the same 0.5 s as the touch, so its down edge belongs to this very frame.
    EXPECT_TRUE(in.keyDown("space"));
    EXPECT_EQ(firstFrame([&] { return in.touch(0).phase == TouchPhase::Moved; }), 15);
    // From (270, 400) to (300, 410).
    EXPECT_EQ(in.touch(0).delta, Vec2(30, 10));
    EXPECT_EQ(firstFrame([&] { return in.touch(0).phase == TouchPhase::Ended; }), 15);
    EXPECT_EQ(in.touch(0).position, Vec2(300, 410));  // an end without x/y stays put
    // A null value clears the override; with no key held the axis falls back to 0.
    EXPECT_EQ(in.axisRaw("Horizontal"), 0);
    // An ended touch is listed for one frame and then goes, whereas the key, never released by the
    // script, stays down.
    w.frame(1.0 / 60);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.key("space"));
}

TEST_F(ScriptedWorld, PausedGameStillReachesScriptedEvents) {
    in.setScript(InputScript::parse(R"({"t": 0.5, "tap": 1, "x": 10, "y": 20})", "s.jsonl"));
    // A time scale of 0 stops the world's clock, as the last check shows, so script times have to
    // follow unscaled time or the tap would never come.
    w.setTimeScale(0);
    EXPECT_EQ(firstFrame([&] { return in.touchCount() == 1; }), 30);
    EXPECT_EQ(in.touch(0).id, 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    // A tap is a touch that begins and ends by itself: Began in frame 30, Ended in the next.
    w.frame(1.0 / 60);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(w.time().time, 0);
}

TEST(InputScriptFormat, CommentsBlankLinesAndOrderByTime) {
    InputScript s = InputScript::parse(
        "# a comment\n\n"
        "{\"t\": 2, \"key\": \"a\", \"down\": false}\n"
        "   \n"
        "{\"t\": 1, \"key\": \"a\", \"down\": true}\n"
        "{\"t\": 2, \"key\": \"b\", \"down\": true}\n",
        "s.jsonl");
    ASSERT_EQ(s.events().size(), 3u);
    // Line numbers count comments and blank lines too, so that messages point at the right place
    // in the file.
    EXPECT_EQ(s.events()[0].line, 5);
    EXPECT_EQ(s.events()[1].line, 3);  // equal times keep the file's order
    EXPECT_EQ(s.events()[2].line, 6);
    // takeDue() hands out the events up to and including the given time and removes them, so the
    // last call finds none left.
    EXPECT_EQ(s.takeDue(0.5).size(), 0u);
    EXPECT_EQ(s.takeDue(2).size(), 3u);
    EXPECT_EQ(s.takeDue(9).size(), 0u);
}

// A recording: its seed, and its frames' steps in the order they came, beside its events.
TEST(InputScriptFormat, ARecordingCarriesItsSeedAndFrameSteps) {
    InputScript s = InputScript::parse(
        "{\"seed\": 18446744073709551615}\n{\"dt\": 0.016}\n{\"t\": 0.016, \"key\": \"a\", \"down\": true}\n"
        "{\"dt\": 0.017000000000000001}\n",
        "rec.jsonl");
    // The largest unsigned 64-bit number: a seed read through a double or a signed integer would
    // not survive.
    EXPECT_EQ(s.seed(), 18446744073709551615ull);
    // 0.017000000000000001 and 0.017 are the same double, so a step written with 17 digits comes
    // back exactly.
    EXPECT_EQ(s.frameSteps(), (std::vector<double>{0.016, 0.017}));
    EXPECT_EQ(s.events().size(), 1u);
    // A script without a seed line is valid, and its seed() tests false.
    EXPECT_FALSE(InputScript::parse("{\"t\": 1, \"key\": \"a\", \"down\": true}\n", "s.jsonl").seed());
    try {
        InputScript::parse("{\"seed\": 1}\n{\"seed\": 2}\n", "two.jsonl");
        ADD_FAILURE() << "two seeds accepted";
    } catch (const InputScriptError& e) {
        // The error names the line of the second seed, not the first.
        EXPECT_EQ(std::string(e.what()), "two.jsonl:2: a second \"seed\"");
    }
}

TEST(InputScriptFormat, BadLinesNameFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"t\": 1, \"key\": \"a\"", "bad.jsonl:2: not JSON: syntax error"},
        {"[1, 2]", "bad.jsonl:2: expected one JSON object per line"},
        {"{\"key\": \"a\", \"down\": true}", "bad.jsonl:2: missing \"t\""},
        {"{\"t\": -1, \"key\": \"a\", \"down\": true}", "bad.jsonl:2: \"t\" must not be negative"},
        {"{\"t\": \"soon\", \"key\": \"a\", \"down\": true}", "bad.jsonl:2: \"t\" must be a number"},
        {"{\"t\": 1}", "bad.jsonl:2: expected exactly one of"},
        {"{\"t\": 1, \"key\": \"a\", \"axis\": \"Fire1\", \"down\": true}", "bad.jsonl:2: expected exactly one of"},
        {"{\"t\": 1, \"key\": \"a\", \"down\": true, \"when\": 3}", "bad.jsonl:2: unknown property \"when\""},
        {"{\"t\": 1, \"key\": \"shiftt\", \"down\": true}", "bad.jsonl:2: no key is named \"shiftt\""},
        {"{\"t\": 1, \"key\": \"a\"}", "bad.jsonl:2: a key needs \"down\""},
        {"{\"t\": 1, \"axis\": \"Vertical\", \"value\": 1}", "bad.jsonl:2: \"axis\" must be"},
        {"{\"t\": 1, \"axis\": \"Fire1\", \"value\": 2}", "bad.jsonl:2: \"value\" must lie in [-1, 1]"},
        {"{\"t\": 1, \"axis\": \"Fire1\"}", "bad.jsonl:2: an axis needs a \"value\""},
        {"{\"t\": 1, \"touch\": 0, \"phase\": \"tapped\", \"x\": 1, \"y\": 1}", "bad.jsonl:2: \"phase\" must be one of"},
        {"{\"t\": 1, \"touch\": -1, \"phase\": \"began\", \"x\": 1, \"y\": 1}", "bad.jsonl:2: \"touch\" must be a touch id"},
        {"{\"t\": 1, \"touch\": 0, \"phase\": \"began\"}", "bad.jsonl:2: a touch that begins needs"},
        {"{\"t\": 1, \"touch\": 0, \"phase\": \"began\", \"x\": 1}", "bad.jsonl:2: give both \"x\" and \"y\""},
        {"{\"t\": 1, \"touch\": 0, \"phase\": \"moved\", \"x\": 1, \"y\": 1}", "bad.jsonl:2: touch 0 is not down"},
        {"{\"t\": 1, \"touch\": 3, \"phase\": \"began\", \"x\": 1, \"y\": 1}", "bad.jsonl:2: touch 3 begins again"},
        {"{\"t\": 1, \"tap\": 0}", "bad.jsonl:2: a touch that begins needs"},
        {"{\"seed\": -4}", "bad.jsonl:2: \"seed\" must be a whole number"},
        {"{\"seed\": 4, \"dt\": 0.1}", "bad.jsonl:2: unknown property \"dt\""},
        {"{\"dt\": -0.1}", "bad.jsonl:2: \"dt\" must not be negative"},
        {"{\"dt\": \"fast\"}", "bad.jsonl:2: \"dt\" must be a number"},
        {"{\"dt\": 1e9}", "bad.jsonl:2: \"dt\" must be a number from"},
        {"{\"t\": 1, \"tap\": 0, \"x\": 1e300, \"y\": 1}", "bad.jsonl:2: \"x\" must be a number from"},
        {"{\"t\": 1e300, \"tap\": 0, \"x\": 1, \"y\": 1}", "bad.jsonl:2: \"t\" must be a number from"},
        {"{\"t\": 1e400, \"tap\": 0, \"x\": 1, \"y\": 1}", "bad.jsonl:2: not JSON: number overflow parsing '1e400'"},
    };
    for (auto [line, want] : cases) {
        SCOPED_TRACE(line);
        // Line 1 holds touch 3 down, so the "begins again" case has something to clash with.
        std::string text = std::string("{\"t\": 0, \"touch\": 3, \"phase\": \"began\", \"x\": 1, \"y\": 1}\n") + line + "\n";
        try {
            InputScript::parse(text, "bad.jsonl");
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            // rfind with position 0 can match at the very start only, which makes this a prefix
            // check; the expected texts may leave out the end of a message.
            EXPECT_EQ(std::string(e.what()).rfind(want, 0), 0u) << e.what();
        }
    }
}

TEST(InputScriptFormat, UnreadableFilesAreReported) {
    auto dir = std::filesystem::temp_directory_path() / "sf_input_script_test";
    std::filesystem::create_directories(dir);
    EXPECT_THROW(
        {
            try {
                // The inner try checks the wording, then throws again so that EXPECT_THROW can
                // check the type.
                InputScript::load(dir / "missing.jsonl");
            } catch (const InputScriptError& e) {
                EXPECT_NE(std::string(e.what()).find("missing.jsonl: cannot be read"), std::string::npos);
                throw;
            }
        },
        InputScriptError);
    // Neither a folder, a device that never ends, a FIFO that blocks the open, nor a file past the cap.
    std::filesystem::remove(dir / "fifo");
    // mkfifo fails if the path exists, so one left by an earlier run has to be removed first.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "huge.jsonl").close();
    // Growing the file sets its size to one byte past the cap without writing that much data.
    std::filesystem::resize_file(dir / "huge.jsonl", InputScript::kMaxBytes + 1);
    const std::vector<std::pair<std::filesystem::path, std::string>> refused = {
        {dir, "not a regular file"}, {"/dev/zero", "not a regular file"}, {dir / "fifo", "not a regular file"},
        {dir / "huge.jsonl", "more than an input script may hold"}};
    for (const auto& [path, says] : refused) {
        SCOPED_TRACE(path.string());
        try {
            InputScript::load(path);
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // load() reads it.
    std::ofstream(dir / "ok.jsonl") << "{\"t\": 0, \"tap\": 0, \"x\": 5, \"y\": 5}\n";
    // One tap line becomes two events, the beginning and the end.
    EXPECT_EQ(InputScript::load(dir / "ok.jsonl").events().size(), 2u);
    std::filesystem::remove_all(dir);
}

}  // namespace
