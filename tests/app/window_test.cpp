// End to end: the real window under Xvfb, a click on the showcase's sound button with xdotool,
// and the sound in the trace. Skipped where Xvfb or xdotool cannot be had.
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

TEST(Window, ClickOnShowcaseButtonPlaysItsSound) {
    if (!have("Xvfb") || !have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed; the window test is skipped";
    int display = 150 + getpid() % 100;
    fs::path dir = fs::temp_directory_path() / ("sf-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    pid_t x = spawn("exec Xvfb :" + std::to_string(display) + " -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1");
    fs::path sock = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 100 && !fs::exists(sock); ++i) std::this_thread::sleep_for(50ms);
    if (!fs::exists(sock)) {
        kill(-x, SIGTERM);
        waitpid(x, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not start";
    }
    std::string env = "DISPLAY=:" + std::to_string(display) + " SDL_AUDIODRIVER=dummy ";
    pid_t game = spawn(env + "exec " + SF_SWARMFRONT + " --scene Showcase --seconds 6 --seed 1 --prefs " +
                       (dir / "p.json").string() + " --trace " + (dir / "t.jsonl").string() +
                       " --screenshot-every 2 --out " + (dir / "shots").string() + " >" + (dir / "log.txt").string() + " 2>&1");
    std::string click = env + "xdotool search --sync --name Swarmfront windowfocus --sync mousemove --window %1 137 827 "
                              "click 1 >/dev/null 2>&1";
    std::this_thread::sleep_for(1500ms);
    int clicked = std::system(("timeout 10 sh -c '" + click + "'").c_str());
    int status = 0;
    waitpid(game, &status, 0);
    kill(-x, SIGTERM);
    waitpid(x, nullptr, 0);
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

// Where presenting does not wait for the display (vsync off), --fps still paces the window.
TEST(Window, FpsCapsTheFrameRateWithoutVsync) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed; the window test is skipped";
    int display = 150 + (getpid() + 50) % 100;
    fs::path dir = fs::temp_directory_path() / ("sf-fps-" + std::to_string(getpid()));
    fs::create_directories(dir);
    pid_t x = spawn("exec Xvfb :" + std::to_string(display) + " -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1");
    fs::path sock = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 100 && !fs::exists(sock); ++i) std::this_thread::sleep_for(50ms);
    if (!fs::exists(sock)) {
        kill(-x, SIGTERM);
        waitpid(x, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not start";
    }
    std::string cmd = "DISPLAY=:" + std::to_string(display) + " SDL_AUDIODRIVER=dummy SDL_RENDER_VSYNC=0 " +
                      SF_SWARMFRONT + " --scene Menu --seconds 2 --fps 20 --prefs " + (dir / "p.json").string() + " >" +
                      (dir / "log.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    kill(-x, SIGTERM);
    waitpid(x, nullptr, 0);
    std::string log = slurp(dir / "log.txt");
    ASSERT_EQ(rc, 0) << log;
    auto at = log.find("ran ");
    ASSERT_NE(at, std::string::npos) << log;
    long frames = std::stol(log.substr(at + 4));
    EXPECT_LE(frames, 2 * 20 + 2) << log;  // a cap: a slow machine may draw fewer, never more
    EXPECT_GT(frames, 0) << log;
    fs::remove_all(dir);
}

}  // namespace
