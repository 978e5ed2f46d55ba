/*
 * Lets a test open a scene by name and decide exactly how many frames pass, each a sixtieth of a
 * second long.
 */
#pragma once
// A headless engine on a content folder, with a temporary preference file, for scene-level tests.
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"

namespace sf::test {

// The process id keeps parallel test programs apart and the counter keeps calls within one apart.
// An old file of the same name is removed.
inline std::filesystem::path tempPrefs() {
    static int n = 0;
    auto p = std::filesystem::temp_directory_path() /
             ("sf-harness-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".json");
    std::filesystem::remove(p);
    return p;
}

struct Harness {
    explicit Harness(const std::filesystem::path& content) : engine(config(content)) { log::setQuiet(true); }
    // Static, since it runs before the engine member exists.
    static EngineConfig config(const std::filesystem::path& content) {
        EngineConfig c;
        c.content = content;
        c.prefs = tempPrefs();
        return c;
    }
    World& world() { return engine.world(); }
    void open(const std::string& scene) { engine.world().openScene(scene); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    Engine engine;
};

}  // namespace sf::test
