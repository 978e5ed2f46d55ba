#include "app/run.h"

#include "app/frame_limiter.h"

#include <SDL.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

#include "platform/storage/content_log.h"
#include "platform/storage/date_time.h"
#include "platform/storage/prefs_path.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/state_probe.h"
#include "platform/core/world.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/menu_pilot.h"
#include "game/flow/fire_base_testing.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/leaderboard/leaderboard_service.h"
#include "platform/net/http_client.h"
#include "platform/net/online_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "services/online/leaderboard_provider.h"

namespace fs = std::filesystem;

namespace sf {

namespace {

constexpr const char* kStartScene = "Start";
constexpr double kHeadlessFrame = 1.0 / 60;
constexpr int kQuitFrames = 10;  // enough for a scene switch and the new scene's first frames

// SIGTERM and SIGINT only raise this; the frame loop turns it into the game's quit.
volatile std::sig_atomic_t g_signalled = 0;
void onSignal(int) { g_signalled = 1; }
void catchSignals() {
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}

fs::path findContent(const Options& o) {
    std::error_code ec;
    if (!o.content.empty()) {
        if (!fs::is_directory(o.content, ec)) throw UsageError("--content " + o.content + " is not a folder");
        return o.content;
    }
    // Found from the executable, wherever the build or the install was moved: beside it (the
    // build links the source tree's content there), else in the installed share folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw EnvironmentError("cannot find the executable's folder: " + ec.message());
    for (fs::path p : {exe.parent_path() / "content", exe.parent_path() / "../share/swarmfront/content"})
        if (fs::is_directory(p / "scenes", ec)) return p;
    throw EnvironmentError("no content folder beside " + exe.string() + " (give one with --content DIR)");
}

// Output paths are checked before anything runs, so a typo costs no start-up and no half run.
void checkOutputs(const Options& o) {
    std::error_code ec;
    if (!o.out.empty()) {
        if (fs::exists(o.out, ec) && !fs::is_directory(o.out, ec)) throw UsageError("--out " + o.out + " is a file, not a folder");
        fs::create_directories(o.out, ec);
        if (ec) throw UsageError("--out " + o.out + ": cannot create the folder: " + ec.message());
    }
    if (!o.audioOut.empty()) {
        if (fs::is_directory(o.audioOut, ec)) throw UsageError("--audio-out " + o.audioOut + " is a folder, not a file");
        fs::path parent = fs::path(o.audioOut).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec))
            throw UsageError("--audio-out " + o.audioOut + ": no folder " + parent.string());
    }
}

bool displayAvailable() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

class Screenshots {
public:
    Screenshots(const Options& o, RenderSystem& rs) : every_(o.screenshotEvery), next_(o.screenshotEvery), dir_(o.out), rs_(rs) {}
    // Before a frame: ask for drawing when a shot is due at the end of it.
    void before(double realTimeAfterFrame) {
        due_ = every_ > 0 && realTimeAfterFrame + 1e-9 >= next_;
        if (due_) rs_.drawNextFrame();
    }
    void after(long long frame) {
        if (!due_) return;
        fs::path p = fs::path(dir_) / fmt::format("frame-{:06d}.png", frame);
        rs_.renderer().saveScreenshot(p);
        ++count_;
        next_ += every_;
    }
    void now(long long frame) {  // F12
        fs::path dir = dir_.empty() ? fs::path("out") : fs::path(dir_);
        fs::create_directories(dir);
        fs::path p = dir / fmt::format("shot-{:06d}.png", frame);
        rs_.renderer().saveScreenshot(p);
        log::info("screenshot: " + p.string());
    }
    int count() const { return count_; }
    const std::string& dir() const { return dir_; }

private:
    double every_, next_;
    std::string dir_;
    RenderSystem& rs_;
    bool due_ = false;
    int count_ = 0;
};

// Esc backs out: from the start-up scene out of the game, from other screens but the menu (which
// asks first, in its own scene) and play (which pauses) to the menu. Read from the frame's input,
// so a replay backs out where the session did.
void backOut(World& world, const Input& input) {
    if (!input.keyDown("escape")) return;
    const std::string& scene = world.activeScene();
    if (scene == "Start") app::quit();
    else if (scene != "Menu" && scene != "ClassicMode" && scene != "BossMode") world.loadScene("Menu");
}

// Kept by the run; says where the recording is when the run ends on an error.
struct Recording {
    std::unique_ptr<InputRecorder> recorder;
    std::string path;
    ~Recording() {
        if (recorder && std::uncaught_exceptions() > 0)
            std::fprintf(stderr, "swarmfront: the session's recording is kept in %s\n", path.c_str());
    }
    void open(const std::string& file, uint64_t seed) {
        if (file.empty()) return;
        try {
            recorder = std::make_unique<InputRecorder>(file, seed);
        } catch (const std::runtime_error& e) {
            throw UsageError(e.what());
        }
        path = file;
    }
    void frame(double dt, const World& w, const Input& in) {
        if (recorder) recorder->frame(dt, w.time().realtime, in);
    }
};

std::optional<InputScript> loadScript(const Options& o) {
    if (o.input.empty()) return std::nullopt;
    try {
        return InputScript::load(o.input);
    } catch (const InputScriptError& e) {
        throw UsageError(e.what());
    }
}

EngineConfig engineConfig(const Options& o, bool headless) {
    EngineConfig cfg;
    cfg.content = findContent(o);
    if (o.prefs.empty()) {
        try {
            cfg.prefs = defaultPrefsPath("", "swarmfront");
        } catch (const std::runtime_error& e) {
            throw EnvironmentError(std::string(e.what()) + " (or give a file with --prefs FILE)");
        }
    } else {
        cfg.prefs = o.prefs;
    }
    cfg.window = !headless;
    cfg.fullscreen = o.fullscreen;
    cfg.soundDevice = !headless;
    cfg.audioOut = o.audioOut;
    // A headless or recorded run must trace the same every time: replies that come at a moment of
    // the network's choosing would not.
    cfg.network = !headless && o.record.empty();
    cfg.silent = headless && o.audioOut.empty();
    return cfg;
}

void startWindowed(const Renderer& renderer, std::chrono::steady_clock::time_point wallStart) {
    app::setUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // To stderr, not the log: a measurement of the machine would set a replay's trace apart.
    std::fprintf(stderr, "swarmfront: start-up took %.0f ms; drawing with %s\n", seconds(wallStart) * 1000,
                 renderer.driver());
}

// One frame of the run and what follows it, whichever clock drives the loop.
class FrameLoop {
public:
    FrameLoop(Engine& engine, Screenshots& shots, Recording& recording)
        : engine_(engine), world_(engine.world()), shots_(shots), recording_(recording) {}

    void frame(double dt, double realTimeAfterFrame) {
        shots_.before(realTimeAfterFrame);
        engine_.frame(dt);
        shots_.after(world_.time().frameCount);
        recording_.frame(dt, world_, engine_.input());
        backOut(world_, engine_.input());
        if (g_signalled) app::quit();
        if (world_.time().realtime + 1e-9 >= nextState_) {
            trace::emit(stateSnapshot(world_));
            nextState_ += 1.0;
        }
    }

private:
    Engine& engine_;
    World& world_;
    Screenshots& shots_;
    Recording& recording_;
    double nextState_ = 1.0;
};

// On the frame clock, or at a recording's own steps until they run out.
void runHeadless(FrameLoop& loop, const std::vector<double>& steps, double limit) {
    const bool replay = !steps.empty();
    long long frames = replay ? (long long)steps.size() : (long long)(limit * 60.0 + 0.5);
    double real = 0;
    for (long long f = 0; f < frames && !app::quitRequested() && real < limit - 1e-9; ++f) {
        double dt = replay ? steps[size_t(f)] : kHeadlessFrame;
        real += dt;
        loop.frame(dt, replay ? real : (f + 1) * kHeadlessFrame);
    }
}

// The window's events reach the input; F11 and F12 belong to the window, not the game.
void pollEvents(Engine& engine, Screenshots& shots) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        engine.input().feed(ev);
        if (ev.type == SDL_QUIT) app::quit();
        if (ev.type == SDL_WINDOWEVENT &&
            (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
            engine.renderer().sizeChanged();
        if (ev.type == SDL_WINDOWEVENT &&
            (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
            engine.world().broadcastFocus(ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        // A minimised window is the desktop's "in the background"; restoring it brings the app back.
        if (ev.type == SDL_WINDOWEVENT &&
            (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_RESTORED))
            engine.world().broadcastPause(ev.window.event == SDL_WINDOWEVENT_MINIMIZED);
        if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
            if (ev.key.keysym.sym == SDLK_F11) engine.renderer().toggleFullscreen();
            if (ev.key.keysym.sym == SDLK_F12) shots.now(engine.world().time().frameCount);
        }
    }
}

// On the wall clock, presenting each frame and holding the rate to the display's (or --fps).
void runWindowed(FrameLoop& loop, Engine& engine, Screenshots& shots, const Options& o, double limit,
                 std::chrono::steady_clock::time_point wallStart) {
    auto last = std::chrono::steady_clock::now();
    double real = 0;
    const double refresh = engine.renderer().refreshRate();
    FrameLimiter limiter(o.fps > 0 ? o.fps : refresh > 0 ? refresh : 60);
    // The software window presents on the renderer's own thread, overlapping the limiter's sleep;
    // SDL is touched again only once that present is done.
    Renderer& renderer = engine.renderer();
    while (real < limit && !app::quitRequested()) {
        renderer.waitPresented();
        pollEvents(engine, shots);
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        real += dt;
        loop.frame(dt, real);
        renderer.present();
        if (engine.world().time().frameCount == 1) {  // stderr, as the start-up time: a replay's trace stays the same
            renderer.waitPresented();
            std::fprintf(stderr, "swarmfront: first frame presented after %.1f ms\n", seconds(wallStart) * 1000);
        }
        limiter.wait();
    }
    renderer.waitPresented();  // the quit and the shutdown that follow use SDL
}

// However the quit came (window, Esc, a signal, the game itself), the game hears of it first, and
// a clean-up scene it switches to gets its first frames before the store is flushed.
void quitPath(Engine& engine, FrameLoop& loop) {
    if (!app::quitRequested()) return;
    engine.announceQuit();
    World& world = engine.world();
    auto step = [&] { loop.frame(kHeadlessFrame, world.time().realtime + kHeadlessFrame); };
    int f = 0;
    for (; f < kQuitFrames && world.sceneSwitchPending(); ++f) step();
    if (f > 0 && !world.sceneSwitchPending()) step();  // the new scene's first frame
}

// The last state on the trace, and what the run did on stderr.
void finish(Engine& engine, const Screenshots& shots, std::chrono::steady_clock::time_point wallStart) {
    World& world = engine.world();
    engine.shutdown();
    trace::emit(stateSnapshot(world));
    trace::close();
    std::fprintf(stderr, "swarmfront: ran %lld frames (%.1f s of game time) in %.2f s; scene %s\n",
                 (long long)world.time().frameCount, world.time().time, seconds(wallStart), world.activeScene().c_str());
    if (shots.count()) std::fprintf(stderr, "swarmfront: %d screenshots in %s\n", shots.count(), shots.dir().c_str());
}

}  // namespace

int run(const Options& opts) {
    const auto wallStart = std::chrono::steady_clock::now();
    app::setStartupClock([wallStart] { return seconds(wallStart); });

    checkOutputs(opts);
    if (!opts.trace.empty() && !trace::open(opts.trace.c_str()))
        throw UsageError("cannot write the trace file " + opts.trace);
    setContentLog([](std::string_view line) { log::info(line); });

    std::optional<InputScript> script = loadScript(opts);
    // A recording replays with the seed it was made with.
    uint64_t seed = opts.seed ? *opts.seed : script && script->seed() ? *script->seed() : std::random_device{}();
    rng().reseed(seed);
    log::info(fmt::format("seed: {}", seed));
    Recording recording;
    recording.open(opts.record, seed);

    bool headless = opts.headless || !displayAvailable();
    const EngineConfig cfg = engineConfig(opts, headless);
    std::unique_ptr<LeaderboardService> leaderboard;  // outlives the engine
    Engine engine(cfg);
    World& world = engine.world();
    // A server's board only where the network is on: headless runs keep theirs on this machine.
    const OnlineSettings* online = world.service<OnlineSettings>();
    leaderboard = makeLeaderboardService(cfg.prefs, cfg.network && online ? online->leaderboardUrl : std::string(),
                                         world.service<HttpClient>());
    world.setService(leaderboard.get());
    // Headless runs (and recorded ones) live on the frame clock, so a replay traces the same values.
    if (headless || recording.recorder) {
        app::setStartupClock([&world] { return world.time().realtime; });
        // The wall clock too (the chest and the daily clock), from a fixed day.
        setUtcClock([&world, day = *ticksFromCivil({2026, 1, 1, 12, 0, 0, 0})] {
            return day + int64_t(world.time().realtime * double(kTicksPerSecond));
        });
    }
    Screenshots shots(opts, engine.renderSystem());
    std::vector<double> steps;  // a recording's frames, replayed as they came
    if (script) {
        steps = script->frameSteps();
        engine.input().setScript(std::move(*script));
    }
    if (!headless) startWindowed(engine.renderer(), wallStart);
    catchSignals();  // after the engine's start-up, which may install handlers of its own

    if (opts.autopilot) game::enableAutopilot(world);
    if (opts.autopilot && opts.scene.empty()) game::enableMenuPilot(world);
    // The automated test run walks from the menu unless told to start elsewhere.
    world.openScene(!opts.scene.empty() ? opts.scene : opts.autotest ? "Menu" : kStartScene);
    if (opts.autotest) game::enableFireBaseTesting(world);  // its first frame notes the scene just opened
    double limit = opts.seconds >= 0 ? opts.seconds : (headless && steps.empty() ? 60.0 : 1e300);
    FrameLoop loop(engine, shots, recording);
    if (headless) runHeadless(loop, steps, limit);
    else runWindowed(loop, engine, shots, opts, limit, wallStart);
    quitPath(engine, loop);
    finish(engine, shots, wallStart);
    return 0;
}

}  // namespace sf
