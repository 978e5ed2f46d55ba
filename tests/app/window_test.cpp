// End to end: the real window under Xvfb driven with xdotool: a click on the showcase's sound
// button, the menu's buttons across full-screen toggles, and a recorded session replayed
// headless. Skipped where Xvfb or xdotool cannot be had.
#include <gtest/gtest.h>

#include "app/run_game.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

pid_t spawn(const std::string& cmd) {
    pid_t p = fork();
    if (p == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), (char*)nullptr);
        _exit(127);
    }
    return p;
}

using sf::test::slurp;

// A player who has answered the consent popup of the first start: the menu is open to clicks.
void answeredConsent(const fs::path& prefs) { std::ofstream(prefs) << "{\"version\": 1, \"values\": {\"npa\": {\"int\": 1}}}"; }

// A private Xvfb on a display number it picks itself (-displayfd), so tests running side by side
// never share one; stopped with the object.
class XServer {
public:
    explicit XServer(const fs::path& dir) {
        const fs::path number = dir / "display.txt";
        pid_ = spawn("exec Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>" + number.string() + " 2>/dev/null");
        for (int i = 0; i < 200 && display_.empty(); ++i) {
            std::this_thread::sleep_for(25ms);
            std::string text = slurp(number);
            if (text.find('\n') != std::string::npos) display_ = ":" + text.substr(0, text.find('\n'));
        }
    }
    ~XServer() {
        kill(-pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    bool up() const { return !display_.empty(); }
    // The environment a program on this display runs with.
    std::string env() const { return "DISPLAY=" + display_ + " SDL_AUDIODRIVER=dummy "; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(Window, ClickOnShowcaseButtonPlaysItsSound) {
    if (!have("Xvfb") || !have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed; the window test is skipped";
    fs::path dir = fs::temp_directory_path() / ("sf-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    XServer x(dir);
    if (!x.up()) GTEST_SKIP() << "Xvfb did not start";
    const std::string env = x.env();
    pid_t game = spawn(env + "exec " + SF_SWARMFRONT + " --scene Showcase --seconds 6 --seed 1 --prefs " +
                       (dir / "p.json").string() + " --trace " + (dir / "t.jsonl").string() +
                       " --screenshot-every 2 --out " + (dir / "shots").string() + " >" + (dir / "log.txt").string() + " 2>&1");
    std::string click = env + "xdotool search --sync --name Swarmfront windowfocus --sync mousemove --window %1 137 827 "
                              "click 1 >/dev/null 2>&1";
    std::this_thread::sleep_for(1500ms);
    int clicked = std::system(("timeout 10 sh -c '" + click + "'").c_str());
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_EQ(clicked, 0) << "xdotool failed";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir / "log.txt");
    std::string trace = slurp(dir / "t.jsonl");
    EXPECT_NE(trace.find("\"ev\":\"sound\""), std::string::npos) << trace.substr(0, 2000);
    EXPECT_NE(trace.find("\"name\":\"coin\""), std::string::npos);
    bool shot = false;
    for (auto& e : fs::directory_iterator(dir / "shots")) shot |= fs::file_size(e.path()) > 10000;
    EXPECT_TRUE(shot) << "no screenshot of the window";
    fs::remove_all(dir);
}

// A session played in the window and recorded, then replayed headless from its recording: the
// two traces are the same, line for line.
TEST(Window, ARecordedSessionReplaysHeadlessWithTheSameTrace) {
    if (!have("Xvfb") || !have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed; the window test is skipped";
    fs::path dir = fs::temp_directory_path() / ("sf-window-rec-" + std::to_string(getpid()));
    fs::create_directories(dir);
    XServer x(dir);
    if (!x.up()) GTEST_SKIP() << "Xvfb did not start";
    const std::string env = x.env();
    const fs::path rec = dir / "rec.jsonl";
    answeredConsent(dir / "p.json");
    answeredConsent(dir / "p2.json");
    pid_t game = spawn(env + "exec " + SF_SWARMFRONT + " --seconds 8 --prefs " + (dir / "p.json").string() +
                       " --record " + rec.string() + " --trace " + (dir / "live.jsonl").string() + " >" +
                       (dir / "log.txt").string() + " 2>&1");
    // Past the card, onto the classic button, then the arrows and the space bar.
    std::string act = env + "xdotool search --sync --name Swarmfront windowfocus --sync mousemove --window %1 270 480 "
                            "click 1 sleep 1 mousemove --window %1 270 607 click 1 sleep 1.5 keydown Right sleep 0.5 "
                            "keyup Right key space >/dev/null 2>&1";
    std::this_thread::sleep_for(1000ms);
    int acted = std::system(("timeout 10 sh -c '" + act + "'").c_str());
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_EQ(acted, 0) << "xdotool failed";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir / "log.txt");
    std::string r = sf::test::runGame("--headless --input " + rec.string() + " --prefs " + (dir / "p2.json").string() +
                                      " --trace " + (dir / "replay.jsonl").string()).out;
    const std::string live = slurp(dir / "live.jsonl"), replay = slurp(dir / "replay.jsonl");
    EXPECT_NE(live.find("\"name\":\"ClassicMode\""), std::string::npos) << live.substr(0, 1500);
    EXPECT_NE(slurp(rec).find("\"key\": \"Right\""), std::string::npos);
    EXPECT_EQ(live, replay) << r;
    fs::remove_all(dir);
}

// After F11, and after F11 twice, a click where the menu's button shows on the screen lands on
// it: the letterbox and the pointer mapping follow the size the window really has. Xvfb has no
// window manager, which is where a fullscreen request used to go unanswered.
TEST(Window, ButtonsStayClickableAcrossFullScreenToggles) {
    if (!have("Xvfb") || !have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed; the window test is skipped";
    struct Case {
        const char* what;
        const char* keys;
        int x, y;  // on the 720x1280 screen
        const char* scene;
    };
    // The 540x960 window opens centred, at (90, 160); full screen scales it by 4/3.
    const Case cases[] = {
        {"full screen: the classic button", "key F11 sleep 1", 360, 810, "ClassicMode"},
        {"full screen and back: the boss-mode button", "key F11 sleep 1 key F11 sleep 1", 90 + 270, 160 + 722, "BossMode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = fs::temp_directory_path() / ("sf-window-fs-" + std::to_string(getpid()));
        fs::create_directories(dir);
        XServer x(dir);
        if (!x.up()) GTEST_SKIP() << "Xvfb did not start";
        const std::string env = x.env();
        answeredConsent(dir / "p.json");
        pid_t game = spawn(env + "exec " + SF_SWARMFRONT + " --scene Menu --seconds 9 --seed 1 --prefs " +
                           (dir / "p.json").string() + " --trace " + (dir / "t.jsonl").string() + " >" +
                           (dir / "log.txt").string() + " 2>&1");
        std::string act = env + "xdotool search --sync --name Swarmfront windowfocus --sync " + c.keys +
                          " mousemove " + std::to_string(c.x) + " " + std::to_string(c.y) + " click 1 >/dev/null 2>&1";
        std::this_thread::sleep_for(1500ms);
        int acted = std::system(("timeout 10 sh -c '" + act + "'").c_str());
        int status = 0;
        waitpid(game, &status, 0);
        ASSERT_EQ(acted, 0) << "xdotool failed";
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir / "log.txt");
        std::string trace = slurp(dir / "t.jsonl");
        EXPECT_NE(trace.find(std::string("\"name\":\"") + c.scene + "\""), std::string::npos) << trace.substr(0, 1500);
        fs::remove_all(dir);
    }
}

// Where presenting does not wait for the display (vsync off), --fps still paces the window.
TEST(Window, FpsCapsTheFrameRateWithoutVsync) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed; the window test is skipped";
    fs::path dir = fs::temp_directory_path() / ("sf-fps-" + std::to_string(getpid()));
    fs::create_directories(dir);
    XServer x(dir);
    if (!x.up()) GTEST_SKIP() << "Xvfb did not start";
    std::string cmd = x.env() + "SDL_RENDER_VSYNC=0 " + SF_SWARMFRONT + " --scene Menu --seconds 2 --fps 20 --prefs " +
                      (dir / "p.json").string() + " >" + (dir / "log.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::string log = slurp(dir / "log.txt");
    ASSERT_EQ(rc, 0) << log;
    auto at = log.find("ran ");
    ASSERT_NE(at, std::string::npos) << log;
    long frames = std::stol(log.substr(at + 4));
    EXPECT_LE(frames, 2 * 20 + 2) << log;  // a cap: a slow machine may draw fewer, never more
    EXPECT_GT(frames, 0) << log;
    fs::remove_all(dir);
}

// Game over in a real window: the continue panel's rewarded ad is the house ad, counting down in
// real time while play stands still; its close control brings play back with the life, and the
// ship returns. Waits for the ship to be shot down three times over, so it takes a minute.
TEST(Window, ContinuePanelHouseAdClosesBackIntoPlayWithTheLife) {
    if (!have("Xvfb") || !have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed; the window test is skipped";
    fs::path dir = fs::temp_directory_path() / ("sf-window-ad-" + std::to_string(getpid()));
    fs::create_directories(dir);
    XServer x(dir);
    if (!x.up()) GTEST_SKIP() << "Xvfb did not start";
    const std::string env = x.env();
    answeredConsent(dir / "p.json");
    const fs::path trace = dir / "t.jsonl";
    pid_t game = spawn(env + "exec " + SF_SWARMFRONT + " --seconds 200 --seed 3 --prefs " + (dir / "p.json").string() +
                       " --trace " + trace.string() + " >" + (dir / "log.txt").string() + " 2>&1");
    auto xdo = [&](const std::string& steps) {
        return std::system(("timeout 20 sh -c '" + env + "xdotool search --sync --name Swarmfront " + steps +
                            " >/dev/null 2>&1'").c_str());
    };
    // The log goes to stderr as it is written (the trace is buffered until the end).
    const fs::path log = dir / "log.txt";
    auto count = [&](const std::string& text) {
        const std::string l = slurp(log);
        int n = 0;
        for (size_t at = l.find(text); at != std::string::npos; at = l.find(text, at + 1)) ++n;
        return n;
    };
    auto waitFor = [&](const std::string& text, int times, int seconds) {
        for (int i = 0; i < seconds * 4; ++i) {
            if (count(text) >= times) return true;
            std::this_thread::sleep_for(250ms);
        }
        return false;
    };
    // Past the start card into classic play, then the ship is left to the swarm.
    ASSERT_TRUE(waitFor("scene: Menu", 1, 20)) << slurp(log);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(xdo("windowfocus --sync mousemove --window %1 270 607 click 1"), 0);
    // Three spare ships go (each return hides the banner); the fourth loss opens the panel, whose
    // WATCH AD: +1 LIFE button is pressed until its ad opens.
    const bool lastShip = waitFor("hide banner called", 3, 150);
    bool opened = false;
    for (int i = 0; lastShip && i < 40 && !opened; ++i) {
        xdo("mousemove --window %1 270 488 click 1");
        opened = waitFor("Admanager rewarded opening", 1, 2);
    }
    std::this_thread::sleep_for(6000ms);  // the countdown, in real time
    if (opened) {
        EXPECT_EQ(xdo("mousemove --window %1 495 45 click 1"), 0);  // the close control
    }
    const bool closed = opened && waitFor("Admanager rewarded closed", 1, 10);
    std::this_thread::sleep_for(4000ms);  // the ship's return after 2.5 s of play
    kill(game, SIGTERM);
    waitpid(game, nullptr, 0);
    const std::string t = slurp(trace);
    ASSERT_TRUE(lastShip) << "the spare ships were never lost";
    ASSERT_TRUE(opened) << slurp(log);
    ASSERT_TRUE(closed) << slurp(log);
    const size_t earned = t.find("Admanager rewarded earned reward"), shut = t.find("Admanager rewarded closed");
    EXPECT_LT(earned, shut) << "the countdown ran out before the close";
    EXPECT_NE(t.find("hide banner called", shut), std::string::npos) << "the ship came back (the respawn's last step)";
    fs::remove_all(dir);
}

}  // namespace
