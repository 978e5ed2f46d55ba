/*
 * Writes 2 to the stored lives at each start, replacing any saved count, and answers an
 * application quit by loading a scene.
 */
#include "game/flow/app_manager.h"

#include "game/flow/pref_keys.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/storage/prefs.h"

namespace sf::game {

void AppManager::describe(ClassBuilder<AppManager>&) {}

void AppManager::onStart() {
    if (auto* p = world().service<Prefs>()) p->setInt(prefkey::lives, 2);
}

void AppManager::onApplicationQuit() { world().loadScene("QuitAPp"); }

}  // namespace sf::game
