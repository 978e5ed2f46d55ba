// Any text as a scene beside the shipped content: read, checked, instantiated and run for a few
// frames. A content error is the expected answer to most inputs; anything else is a finding.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/components.h"
#include "platform/storage/content_log.h"
#include "platform/core/log.h"
#include "platform/core/entity.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "services/components.h"

namespace fs = std::filesystem;

namespace {

// The shipped content with one more scene folder, made once per process.
struct Stage {
    fs::path root = fs::temp_directory_path() / ("sf-fuzz-scene-" + std::to_string(::getpid()));
    std::unique_ptr<sf::Engine> engine;
    int next = 0;

    Stage() {
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        const fs::path shipped = fs::path(SF_SOURCE_DIR) / "content";
        for (const char* part : {"templates", "sprites", "sounds", "resources"}) fs::create_directory_symlink(shipped / part, root / part);
        std::ofstream(root / "scenes/Empty.json") << R"({"entities": []})";
        sf::log::setQuiet(true);
        sf::setContentLog([](std::string_view) {});
        sf::registerServicesComponents(sf::Registry::get());
        sf::game::registerGameComponents(sf::Registry::get());
        sf::EngineConfig cfg;
        cfg.content = root;
        cfg.prefs = root / "prefs.json";
        engine = std::make_unique<sf::Engine>(cfg);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage stage;
    // A fresh name each time: scenes are read once and kept.
    const std::string name = "F" + std::to_string(stage.next++);
    {
        std::ofstream out(stage.root / "scenes" / (name + ".json"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    sf::World& world = stage.engine->world();
    try {
        world.loadScene(name);
        for (int i = 0; i < 4; ++i) stage.engine->frame(1.0 / 60);
    } catch (const sf::ContentError&) {
    }
    fs::remove(stage.root / "scenes" / (name + ".json"));
    // What an input kept across scenes goes with it: a kept routine (the unattended scene test)
    // would otherwise go on loading scenes this stage does not have, inputs later.
    const auto& top = world.topLevel();
    for (sf::Entity* e : std::vector<sf::Entity*>(top.begin(), top.end()))
        if (e->keptAcrossScenes()) world.destroy(e);
    world.loadScene("Empty");
    try {
        stage.engine->frame(1.0 / 60);
    } catch (const sf::ContentError&) {  // a scene the input asked for on the way out
        world.loadScene("Empty");
        stage.engine->frame(1.0 / 60);
    }
    return 0;
}
