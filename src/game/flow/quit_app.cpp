/*
 * Runs once at start: drops the stored level and last play score, sets a life count back to 2 if
 * one is stored, then quits. Without a preference store it just quits.
 */
#include "game/flow/quit_app.h"

#include "game/flow/pref_keys.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/prefs.h"

namespace sf::game {

void QuitApp::describe(ClassBuilder<QuitApp>&) {}

void QuitApp::onStart() {
    log::info("quitting");
    if (auto* p = world().service<Prefs>()) {
        if (p->has(prefkey::level)) p->remove(prefkey::level);
        if (p->has(prefkey::lives)) p->setInt(prefkey::lives, 2);
        if (p->has(prefkey::currentArcadeScore)) p->remove(prefkey::currentArcadeScore);
    }
    app::quit();
}

}  // namespace sf::game
