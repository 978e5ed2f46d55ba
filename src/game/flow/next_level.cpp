/*
 * Handles the press that leaves a finished level. It first deals with the interstitial, then
 * stores boss-mode progress, and last starts the game manager's nextLevel routine, which both
 * modes share. Without a game manager nothing happens at all.
 */
#include "game/flow/next_level.h"

#include "game/audio/sound_manager.h"
#include "game/flow/game_manager.h"
#include "platform/core/fields.h"
#include "platform/storage/prefs.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "services/ads/admanager.h"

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
    // Odd levels ask for a fresh interstitial now and then; even ones show it when it is ready.
    Admanager* am = Admanager::Instance.get();
    // Level 9 is odd and divisible by 3, so it requests an ad; level 7 requests none; level 8
    // shows one if it is ready.
    if (gm->level % 2 != 0) {
        if (am && gm->level % 3 == 0) am->RequestInterstitial();
    } else {
        if (Entity* indicator = videoIndicator.get()) indicator->setActive(true);
        if (!am) log::info("Admanager missing.");
        else if (am->IsInterstitialAdAvailable()) am->ShowInterstitial();
    }
    log::info("button next level");
    playSound("button_click");
    if (gm->arcade) {
        // The stored level only rises: with 7 stored, finishing level 5 changes nothing, while
        // level 8 replaces it.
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

void nextLevel::onDisable() {
    if (Admanager* am = Admanager::Instance.get()) am->hidebanner();
}

}  // namespace sf::game
