/*
 * Runs one timed script, as a routine on an entity that is kept across scene loads, to reach
 * BossMode and then change its live objects. The steps are paced by waits alone, with no check
 * that a scene has finished loading.
 */
#include "game/flow/fire_base_testing.h"

#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sf::game {

void FireBaseTesting::describe(ClassBuilder<FireBaseTesting>& c) {
    c.routine("FireBaseTest", &FireBaseTesting::FireBaseTest);
}

void FireBaseTesting::onStart() {
    entity().keepAcrossScenes();
    startRoutine(FireBaseTest(), "FireBaseTest");
}

Routine FireBaseTesting::FireBaseTest() {
    // Copied before the first wait, so the test below is about the scene the tester started in.
    const std::string noted = world().activeScene();
    co_await waitEndOfFrame();
    if (noted == "Menu") {
        co_await waitEndOfFrame();
        world().loadScene("LevelSelect");
    }
    co_await waitSeconds(5);
    world().loadScene("BossMode");
    co_await waitSeconds(5);
    // Looked up only now, five seconds after the load was requested, and skipped when absent.
    if (GameManager* g = GameManager::current.get()) g->lives = 999;
    if (PlayerController* p = PlayerController::current.get()) {
        p->TestingFirebase = true;
        p->autofire = true;
    }
}

void enableFireBaseTesting(World& world) {
    Entity* e = world.createEntity("FireBaseTesting");
    e->addComponent<FireBaseTesting>();
    log::info("automated test: menu, level select, boss mode");
}

}  // namespace sf::game
