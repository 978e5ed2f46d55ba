// CLI11 is heavy to compile: this is the only file that includes it.
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace sf {

int parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Swarmfront: a portrait arcade shooter.", "swarmfront"};
    cli.set_version_flag("--version", std::string("swarmfront ") + SF_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window (also the default with no display)");
    cli.add_option("--scene", o.scene, "Scene to start in (default: the start-up scene)");
    cli.add_option("--seconds", o.seconds, "Stop after S seconds of real time (headless: S x 60 frames)")
        ->check(CLI::NonNegativeNumber);
    uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of all randomness (default: random, logged)");
    cli.add_option("--prefs", o.prefs, "Preference file (default: the per-user data folder)");
    cli.add_option("--trace", o.trace, "Write a JSON-lines trace of the run to FILE");
    cli.add_option("--content", o.content, "Content folder (default: the one beside the build)");
    cli.add_option("--screenshot-every", o.screenshotEvery, "Save a screenshot every S seconds into --out")
        ->check(CLI::PositiveNumber);
    cli.add_option("--out", o.out, "Folder for screenshots");
    cli.add_option("--input", o.input, "Replay scripted touches and keys from FILE");
    cli.add_option("--record", o.record, "Record the session's input into FILE (replay: --headless --input FILE)");
    cli.add_flag("--autopilot", o.autopilot, "Let the built-in pilot play");
    cli.add_option("--audio-out", o.audioOut, "Mix the run's sound into FILE.wav");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
    cli.add_option("--fps", o.fps, "Cap the window at N frames per second (default: the display's refresh rate)")
        ->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }
    if (*seedOpt) o.seed = seed;
    if (o.screenshotEvery > 0 && o.out.empty()) {
        std::fprintf(stderr, "swarmfront: --screenshot-every needs --out DIR\n");
        return 2;
    }
    return -1;
}

}  // namespace sf
