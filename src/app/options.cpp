// CLI11 is heavy to compile: this is the only file that includes it.
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sf {

namespace {

// A week of seconds: far past any run, and S x 60 frames stays an exact integer.
constexpr double kMaxSeconds = 7 * 24 * 3600;

// Finite seconds from 0 (or above it) to a week; "nan", "inf" and "1e30" are refused.
CLI::Validator seconds(bool zeroAllowed) {
    // CLI11 takes an empty string from a validator as acceptance and any other text as the error
    // to show.
    return CLI::Validator(
        [zeroAllowed](std::string& text) -> std::string {
            double v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // The number must use up the whole text: "5s" parses as 5 but stops at the "s", so it
            // is refused.
            bool whole = ec == std::errc() && end == text.data() + text.size();
            // from_chars itself accepts "inf" and "nan", hence the isfinite test. Zero passes for
            // --seconds but not for --screenshot-every.
            if (!whole || !std::isfinite(v) || v > kMaxSeconds || v < 0 || (!zeroAllowed && v == 0))
                return "must be a number of seconds " + std::string(zeroAllowed ? "from 0" : "above 0") +
                       " to " + std::to_string(int(kMaxSeconds)) + ", not " + text;
            return {};
        },
        "SECONDS");
}

// Digits only, at most 2^64 - 1: no sign, no wrap-around.
CLI::Validator seedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // 18446744073709551616, one past the maximum, comes back as an out-of-range error
            // instead of wrapping to 0. The empty test comes first because the next ones look at
            // text[0].
            if (text.empty() || text[0] == '-' || text[0] == '+' || ec != std::errc() || end != text.data() + text.size())
                return "must be a whole number from 0 to 18446744073709551615, not " + text;
            return {};
        },
        "N");
}

}  // namespace

// Most options are bound straight to fields of o, so one that is not given leaves its field's
// default in place. Checks run on given text only, which is why the default of -1 for seconds
// never meets its validator.
int parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Swarmfront: a portrait arcade shooter.", "swarmfront"};
    cli.set_version_flag("--version", std::string("swarmfront ") + SF_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window (also the default with no display)");
    cli.add_option("--scene", o.scene, "Scene to start in (default: the start-up scene)");
    cli.add_option("--seconds", o.seconds, "Stop after S seconds of real time (headless: S x 60 frames)")
        ->check(seconds(true));
    // Parsed into a local because o.seed is optional: it is set below only if the option was
    // given, so "--seed 0" stays distinct from no seed at all.
    uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of all randomness (default: random, logged)")
        ->check(seedNumber());
    cli.add_option("--prefs", o.prefs, "Preference file (default: the per-user data folder)");
    cli.add_option("--trace", o.trace, "Write a JSON-lines trace of the run to FILE");
    cli.add_option("--content", o.content, "Content folder (default: the one beside the build)");
    cli.add_option("--screenshot-every", o.screenshotEvery, "Save a screenshot every S seconds into --out")
        ->check(seconds(false));
    cli.add_option("--out", o.out, "Folder for screenshots");
    cli.add_option("--input", o.input, "Replay scripted touches and keys from FILE");
    cli.add_option("--record", o.record, "Record the session's input into FILE (replay: --headless --input FILE)");
    cli.add_flag("--autopilot", o.autopilot, "Let the built-in pilot play");
    cli.add_flag("--autotest", o.autotest,
                 "Automated test run: from the menu (or --scene) through level select into boss mode, lives pinned at 999");
    cli.add_option("--audio-out", o.audioOut, "Mix the run's sound into FILE.wav");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
    // PositiveNumber refuses 0, so the display's own rate is chosen by leaving the option out.
    cli.add_option("--fps", o.fps, "Cap the window at N frames per second (default: the display's refresh rate)")
        ->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests are thrown as kinds of ParseError, so they must be caught
        // before it. exit() prints their text and returns 0.
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own code is dropped so that bad usage gives 2.
        cli.exit(e);
        return 2;
    }
    if (*seedOpt) o.seed = seed;
    // This rule spans two options, so it waits until both are parsed. A value above 0 means the
    // option was given, since its validator refuses 0.
    if (o.screenshotEvery > 0 && o.out.empty()) {
        std::fprintf(stderr, "swarmfront: --screenshot-every needs --out DIR\n");
        return 2;
    }
    // Exit codes are 0 or more, so main takes a negative value as leave to start the game.
    return -1;
}

}  // namespace sf
