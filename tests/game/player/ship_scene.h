#pragma once
// The ship's test scene: a camera, a game manager, score keeper and sound manager, the ship with
// its hitbox, second ship and shield, boost icons and a HUD. Sound requests are read back from
// the trace, where every play lands under its catalogue name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/flow/game_manager.h"
#include "game/flow/score_manager.h"
#include "game/player/player_controller.h"
#include "harness.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"
#include "platform/render/main_camera.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game::ship_fixture {

inline std::string contentDir() { return std::string(SF_SOURCE_DIR) + "/tests/game/fixtures/ship"; }

struct SoundEvent {
    std::string name;
    double t = 0;
};

// Opens the trace for the life of the test; take() returns the sounds requested since last time.
class SoundLog {
public:
    SoundLog() { reopen(); }
    ~SoundLog() {
        trace::close();
        std::filesystem::remove(path_);
    }
    std::vector<SoundEvent> take() {
        trace::close();
        std::vector<SoundEvent> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("ev", "") == "sound") out.push_back({j.value("name", ""), j.value("t", 0.0)});
        }
        reopen();
        return out;
    }
    std::vector<std::string> names() {
        std::vector<std::string> n;
        for (auto& e : take()) n.push_back(e.name);
        return n;
    }

private:
    void reopen() {
        static int n = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("ship-sounds-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".jsonl");
        ASSERT_TRUE(trace::open(path_.c_str()));
    }
    std::filesystem::path path_;
};

inline int countOf(const std::vector<std::string>& v, const std::string& s) {
    return int(std::count(v.begin(), v.end(), s));
}

struct ShipScene : ::testing::Test {
    SoundLog sounds;  // first in, last out: the harness may still play while it shuts down
    test::Harness h{contentDir()};
    PlayerController* ship = nullptr;

    void SetUp() override {
        h.open("Ship");
        // Past the glide into the fighting position that the ship's first sight of the camera
        // starts, and past the score keeper's first read of the store.
        seconds(1.1);
        ship = PlayerController::current.get();
        ASSERT_NE(ship, nullptr);
        sounds.take();
    }

    World& world() { return h.world(); }
    GameManager& gm() { return *GameManager::current; }
    scoreManager& score() { return *scoreManager::current; }
    Entity& shipEntity() { return ship->entity(); }
    Vec3 shipPos() { return ship->entity().position(); }
    void seconds(double s) { h.frames(int(std::lround(s * 60))); }
    double now() { return world().time().time; }

    Entity* spawn(const std::string& templatePath, Vec3 at) { return world().instantiate(templatePath, at, Quat{}); }
    Entity* spawnPooled(const std::string& templatePath, Vec3 at) { return h.engine.pool().spawn(templatePath, at); }

    std::vector<Entity*> shots() {
        std::vector<Entity*> out;
        world().findAllWithTag("projectile", out);
        return out;
    }
    // Clears the shots in flight, so a test sees only the volley it fires.
    void clearShots() {
        for (Entity* s : shots()) ObjectPool::remove(s);
    }
    // Fires one volley now, whatever the cooldown.
    std::vector<Entity*> volley() {
        clearShots();
        ship->nextFire = 0;
        ship->fireLaser();
        return shots();
    }

    // The screen point a finger must touch to land on world x `x` at the given depth from the camera.
    Vec2 fingerFor(float x, float depth) {
        MainCamera* cam = MainCamera::main();
        float z = cam->view().position.z + depth;
        Vec3 s = cam->worldToScreenPoint({x, 0, z});
        return {s.x, s.y};
    }
    void touch(TouchPhase phase, Vec2 at, int id = 0) { h.engine.input().injectTouch(id, phase, at); }
};

}  // namespace sf::game::ship_fixture
