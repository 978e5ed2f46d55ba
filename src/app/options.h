#pragma once
// The command line of swarmfront.
#include <cstdint>
#include <optional>
#include <string>

namespace sf {

struct Options {
    bool headless = false;
    std::string scene;                  // empty: the start-up scene
    double seconds = -1;                // < 0: until the game quits (window) / 60 s (headless)
    std::optional<uint64_t> seed;
    std::string prefs, trace, content, out, input, audioOut, record;
    double screenshotEvery = 0;
    double fps = 0;                     // window frame cap; 0: the display's refresh rate
    bool autopilot = false, fullscreen = false;
    bool autotest = false;              // drive menu, level select and boss mode unattended
};

// Fills `opts` from argv. Returns -1 to go on, or the exit code for --help, --version and bad
// usage (2, message already printed).
int parseOptions(int argc, char** argv, Options& opts);

}  // namespace sf
