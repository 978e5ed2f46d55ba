#include "app/run.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/content/content_log.h"
#include "platform/content/prefs.h"
#include "platform/content/prefs_path.h"
#include "platform/core/application.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/state_probe.h"
#include "platform/core/world.h"
#include "platform/pool/pool.h"

namespace fs = std::filesystem;

namespace sf {

namespace {

constexpr const char* kStartScene = "Start";
constexpr double kHeadlessFrame = 1.0 / 60;

fs::path findContent(const Options& o) {
    if (!o.content.empty()) return o.content;
    // Beside the build first (a developer's tree), then installed next to the executable.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    for (fs::path p : {fs::path(SF_CONTENT_DIR), exe.parent_path() / "content", exe.parent_path() / "../share/swarmfront/content"})
        if (fs::is_directory(p / "scenes", ec)) return p;
    return SF_CONTENT_DIR;
}

bool displayAvailable() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace

int run(const Options& opts) {
    const auto wallStart = std::chrono::steady_clock::now();
    app::setStartupClock([wallStart] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    });

    if (!opts.trace.empty() && !trace::open(opts.trace.c_str()))
        throw UsageError("cannot write the trace file " + opts.trace);
    setContentLog([](std::string_view line) { log::info(line); });

    for (auto [flag, given] : {std::pair{"--screenshot-every", opts.screenshotEvery > 0},
                               std::pair{"--input", !opts.input.empty()},
                               std::pair{"--autopilot", opts.autopilot},
                               std::pair{"--audio-out", !opts.audioOut.empty()}})
        if (given) throw UsageError(std::string(flag) + " is not available yet");

    uint64_t seed = opts.seed ? *opts.seed : std::random_device{}();
    rng().reseed(seed);
    log::info(fmt::format("seed: {}", seed));

    Content content(findContent(opts));
    World world;
    world.setContent(&content);
    ObjectPool pool(world);
    world.setService(&pool);

    fs::path prefsPath = opts.prefs.empty() ? defaultPrefsPath("", "swarmfront") : fs::path(opts.prefs);
    Prefs prefs(prefsPath);
    prefs.onChange([](std::string_view op, std::string_view key, const nlohmann::json& value) {
        trace::emit({{"ev", "prefs"}, {"op", op}, {"key", key}, {"value", value}});
    });
    world.setService(&prefs);

    bool headless = opts.headless || !displayAvailable();
    if (!headless) throw UsageError("a window needs the renderer, which this build does not have yet; use --headless");
    double seconds = opts.seconds >= 0 ? opts.seconds : 60.0;
    long long frames = (long long)(seconds * 60.0 + 0.5);

    world.openScene(opts.scene.empty() ? kStartScene : opts.scene);
    for (long long f = 0; f < frames && !app::quitRequested(); ++f) {
        world.frame(kHeadlessFrame);
        if (world.time().frameCount % 60 == 0) trace::emit(stateSnapshot(world));
    }
    world.broadcastQuit();
    prefs.flush();
    trace::emit(stateSnapshot(world));
    trace::close();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::fprintf(stderr, "swarmfront: ran %lld frames (%.1f s of game time) in %.2f s; scene %s\n",
                 (long long)world.time().frameCount, world.time().time, wall, world.activeScene().c_str());
    return 0;
}

}  // namespace sf
