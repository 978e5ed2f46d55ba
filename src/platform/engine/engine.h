#pragma once
// The whole platform put together for one run: content, world, preferences, renderer, sound,
// pool and the frame systems. The app makes one; scene-level tests make one headless.
#include <filesystem>
#include <memory>
#include <string>

namespace sf {

class World;
class SceneLoader;
class Prefs;
class Renderer;
class RenderSystem;
class Mixer;
class ClipBank;
class AudioOutput;
class ObjectPool;
class Input;

struct EngineConfig {
    std::filesystem::path content;
    std::filesystem::path prefs;   // the preference file
    bool window = false;           // a real window (else an off-screen target)
    bool fullscreen = false;
    bool soundDevice = false;      // play through the sound card (else mix nothing, or to audioOut)
    std::string audioOut;          // mix the run into this WAV file
    bool network = false;          // HTTP over the network (else every request fails at once)
    bool silent = false;           // nobody hears the run: sounds are loaded for their lengths only
};

class Engine {
public:
    explicit Engine(const EngineConfig& cfg);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world();
    SceneLoader& content();
    Prefs& prefs();
    Renderer& renderer();
    RenderSystem& renderSystem();
    Mixer& mixer();
    ObjectPool& pool();
    Input& input();

    // One frame of `realDt` seconds; the null and WAV sound outputs mix exactly that much.
    void frame(double realDt);
    // Every active component hears of the quit, once; shutdown() does it when nobody has.
    void announceQuit();
    // Ends the run: quit callbacks, preference flush, the WAV file closed.
    void shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sf
