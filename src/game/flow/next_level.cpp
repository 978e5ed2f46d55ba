#include "game/flow/next_level.h"

#include "game/audio/sound_manager.h"
#include "game/flow/game_manager.h"
#include "platform/core/fields.h"
#include "platform/storage/prefs.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sf::game {

void nextLevel::describe(ClassBuilder<nextLevel>& c) {
    c.field("videoIndicator", &nextLevel::videoIndicator);
    c.method("nextL", &nextLevel::nextL);
}

void nextLevel::nextL() {
    GameManager* gm = GameManager::current.get();
    if (!gm) {
        log::info("next level: no game manager");
        return;
    }
    // Interstitials come from the ad manager, which this build does not have: the request on
    // odd levels and the show on even ones are skipped, and the even case says so.
    if (gm->level % 2 == 0) {
        if (Entity* indicator = videoIndicator.get()) indicator->setActive(true);
        log::info("Admanager missing.");
    }
    log::info("button next level");
    playSound("button_click");
    if (gm->arcade) {
        if (Prefs* prefs = world().service<Prefs>(); prefs && prefs->getInt("arcade", 0) < gm->level) {
            prefs->setInt("arcade", gm->level);
            prefs->flush();
        }
        if (world().time().timeScale <= 0) return;  // paused: progress kept, no advance
    } else {
        log::info("CLASSIC NEXT LEVEL");
    }
    gm->startRoutine("nextLevel");
}

}  // namespace sf::game
