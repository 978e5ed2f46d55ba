#include "platform/engine/engine.h"

#include "platform/ads/ad_presenter.h"
#include "platform/ads/ads_pump.h"
#include "platform/ads/local_ad_provider.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_bank.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_levels.h"
#include "platform/storage/prefs.h"
#include "platform/core/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/engine/components.h"
#include "platform/engine/tween_system.h"
#include "platform/engine/ui_painter.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/leaderboard/leaderboard_service.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/offline_http_client.h"
#include "platform/net/online_settings.h"
#include "platform/physics/physics_system.h"
#include "platform/pool/pool.h"
#include "platform/render/atlas.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_sheet.h"
#include "platform/ui/ui_system.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <future>

namespace sf {

namespace {

// The content's sounds, synthesised (or, for a run nobody hears, only measured) and levelled.
ClipBank loadSounds(const EngineConfig& cfg) {
    ClipBank clips;
    try {
        std::error_code ec;
        if (std::filesystem::is_directory(cfg.content / "sounds", ec))
            clips = loadSoundFolder((cfg.content / "sounds").string(), kAudioRate,
                                    cfg.silent ? ClipContent::LengthOnly : ClipContent::Sound);
        if (std::filesystem::is_regular_file(cfg.content / "sound_levels.json", ec))
            clips = applySoundLevels(std::move(clips), loadSoundLevels((cfg.content / "sound_levels.json").string()));
    } catch (const std::runtime_error& e) {
        throw ContentError(e.what());
    }
    return clips;
}

// Sprites: every file checked and packed once; content names them by "NAME[:ANIM]".
Atlas packSprites(const std::filesystem::path& content) {
    std::vector<SpriteSheet> sheets;
    try {
        std::error_code ec;  // a content folder may have no sprites (test fixtures)
        if (std::filesystem::is_directory(content / "sprites", ec)) sheets = loadSpriteFolder(content / "sprites");
    } catch (const SpriteError& e) {
        throw ContentError(e.what());  // names the sprite file and line
    }
    try {
        return Atlas::build(sheets);  // the sheets' pixels are in the atlas now: not kept
    } catch (const SpriteError& e) {
        throw ContentError("content/sprites: " + std::string(e.what()));
    }
}

// SDL video, started ahead of the window, which holds a start of its own. One that fails here is
// left for the window to report.
struct EarlyVideo {
    const bool held;
    explicit EarlyVideo(bool start) : held(start && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~EarlyVideo() {
        if (held) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    EarlyVideo(const EarlyVideo&) = delete;
    EarlyVideo& operator=(const EarlyVideo&) = delete;
};

}  // namespace

struct Engine::Impl {
    // Started before any start-up worker: starting SDL video may fork a helper (the session bus),
    // and a child forked while another thread holds an allocator lock can hang before its exec.
    EarlyVideo video;
    SceneLoader content;
    World world;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderSystem> render;
    Mixer mixer;
    ClipBank clips;
    AudioOutput output{mixer, [](const std::string& line) { log::info(line); }};
    std::unique_ptr<AudioSystem> audio;
    ObjectPool pool{world};
    Input input;
    InputDriver inputDriver{world, input};
    TweenSystem tweens{world};
    PhysicsSystem physics{world};
    UiSystem ui{world};
    std::unique_ptr<RendererUiPainter> painter;
    OnlineSettings online;
    std::unique_ptr<HttpClient> http;  // before the world goes: no reply outlives it
    AdPresenter adPresenter{world};
    std::unique_ptr<LocalAdProvider> ads;
    AdsPump adsPump{world};
    bool down = false;
    bool quitAnnounced = false;

    explicit Impl(const EngineConfig& cfg)
        : video(cfg.window), content(cfg.content), online(loadOnlineSettings(cfg.content)) {
        // Worked off the main thread while it opens the window: the sounds' synthesis, and the
        // preference file, whose folder is swept for a killed write's leftovers.
        // Both are in before anything can use them, and nothing else logs until then, so the log
        // reads as it would in turn.
        std::future<ClipBank> sounds = std::async(std::launch::async, [&cfg] { return loadSounds(cfg); });
        std::future<std::unique_ptr<Prefs>> stored =
            std::async(std::launch::async, [&cfg] { return std::make_unique<Prefs>(cfg.prefs); });
        world.setContent(&content);
        world.setService(&input);
        world.setService(&pool);
        ads = std::make_unique<LocalAdProvider>(loadAdSettings(cfg.content / "settings" / "ads.json"), &adPresenter);
        world.setService<AdsService>(ads.get());

        // A window's sprites are packed on a worker while the window opens.
        std::future<Atlas> packed = std::async(cfg.window ? std::launch::async : std::launch::deferred,
                                               [&cfg] { return packSprites(cfg.content); });
        renderer = cfg.window ? Renderer::createWindow(packed.get(), WindowOptions{"Swarmfront", cfg.fullscreen})
                              : Renderer::createHeadless(packed.get());
        render = std::make_unique<RenderSystem>(world, *renderer);
        render->setDrawEveryFrame(cfg.window);
        painter = std::make_unique<RendererUiPainter>(*render);
        ui.setPainter(painter.get());
        // The frame's systems, in the order every stage runs them: the ads service's hand-over
        // first, so what its threads reported is seen by the whole frame; the input driver, so
        // the UI's pointer reads this frame's input; the UI after the world's drawing, so it
        // lands on top. Audio is no system: frame() advances its output after the world's frame.
        world.setSystems({&adsPump, &inputDriver, &tweens, &physics, render.get(), &ui});
        content.setAssetCheck("sprite", [this](const std::string& n) { return renderer->atlas().findAnim(n) != nullptr; });

        prefs = stored.get();
        world.setService(prefs.get());
        prefs->onChange([](std::string_view op, std::string_view key, const nlohmann::json& value) {
            // Scores are saved on every kill; build the line only when a trace is recording.
            if (trace::isOpen()) trace::emit({{"ev", "prefs"}, {"op", op}, {"key", key}, {"value", value}});
        });

        clips = sounds.get();
        content.setAssetCheck("sound", [this](const std::string& n) { return clips.find(n) != nullptr; });
        audio = std::make_unique<AudioSystem>(mixer, clips);
        world.setService(audio.get());
        if (!cfg.audioOut.empty()) output.openWavFile(cfg.audioOut);
        else if (cfg.soundDevice) output.openDevice();
        else output.openNull();

        if (cfg.network) http = std::make_unique<CurlHttpClient>(online.limits);
        else http = std::make_unique<OfflineHttpClient>();
        world.setService(http.get());
        world.setService(&online);
    }
    ~Impl() {  // the systems, the HTTP client and the ads service go before the world
        world.setSystems({});
        world.setService<HttpClient>(nullptr);
        world.setService<AdsService>(nullptr);
    }
};

Engine::Engine(const EngineConfig& cfg) {
    registerPlatformComponents(Registry::get());  // before any content names a class
    impl_ = std::make_unique<Impl>(cfg);
}
Engine::~Engine() {
    try {
        shutdown();
    } catch (const std::exception& e) {
        log::error(e.what());
    }
}

World& Engine::world() { return impl_->world; }
SceneLoader& Engine::content() { return impl_->content; }
Prefs& Engine::prefs() { return *impl_->prefs; }
Renderer& Engine::renderer() { return *impl_->renderer; }
RenderSystem& Engine::renderSystem() { return *impl_->render; }
Mixer& Engine::mixer() { return impl_->mixer; }
ObjectPool& Engine::pool() { return impl_->pool; }
Input& Engine::input() { return impl_->input; }

void Engine::frame(double realDt) {
    // Replies that came in since the last frame are handled before this one starts; a test may
    // have put a client of its own in the engine's place.
    if (auto* http = impl_->world.service<HttpClient>()) http->poll();
    // The leaderboard's answers land between frames, never inside the call that asked.
    if (auto* board = impl_->world.service<LeaderboardService>()) board->poll();
    impl_->world.frame(realDt);
    impl_->output.advance(realDt);
}

void Engine::announceQuit() {
    if (impl_->quitAnnounced) return;
    impl_->quitAnnounced = true;
    impl_->world.broadcastQuit();
}

void Engine::shutdown() {
    if (impl_->down) return;
    impl_->down = true;
    announceQuit();
    impl_->prefs->flush();
    impl_->output.close();
}

}  // namespace sf
