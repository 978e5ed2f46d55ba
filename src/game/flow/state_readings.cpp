// The game's readings in the per-second trace snapshot: score, hi-score, coins, lives, level,
// enemies alive and where the ship is.
#include "game/flow/state_readings.h"

#include <cmath>
#include <vector>
#include <nlohmann/json.hpp>

#include "game/flow/game_manager.h"
#include "game/flow/score_manager.h"
#include "game/player/player_controller.h"
#include "platform/core/world.h"
#include "platform/core/state_probe.h"

namespace sf::game {

void addGameStateReadings() {
    addStateProbe([](World& w, nlohmann::json& j) {
        if (scoreManager* s = scoreManager::current.get()) {
            j["score"] = s->scoreCount;
            j["hiScore"] = s->hiScoreCount;
            j["coins"] = s->coinScoreCount;
        }
        if (GameManager* g = GameManager::current.get()) {
            j["lives"] = g->lives;
            j["level"] = g->level;
        }
        std::vector<Entity*> alive;
        w.findAllWithTag("invaders", alive);
        j["invaders"] = alive.size();
        if (PlayerController* p = PlayerController::current.get()) {
            Vec3 at = p->entity().position();
            auto r = [](float v) { return std::round(v * 1000.0) / 1000.0; };  // steady digits
            j["shipX"] = r(at.x);
            j["shipY"] = r(at.y);
        }
    });
}

}  // namespace sf::game
