/*
 * Reads the stored boss-mode level into the shared record at most once; later calls keep the value
 * in memory, so a level stored after that first read does not show up here.
 */
#include "game/flow/level_tracker.h"

#include "game/flow/pref_keys.h"
#include "platform/core/fields.h"
#include "platform/storage/prefs.h"
#include "platform/core/world.h"

namespace sf::game {

void LevelTracker::describe(FieldTable<LevelTracker>& t) {
    t.field("_lastLevel", &LevelTracker::_lastLevel).field("arcadeLevelSaved", &LevelTracker::arcadeLevelSaved);
}

void LevelTracker::load() {
    if (loaded) return;
    World* w = World::current();
    Prefs* p = w ? w->service<Prefs>() : nullptr;
    if (!p) return;  // no store yet: the next load reads it
    arcadeLevelSaved = p->getInt(prefkey::arcade);
    loaded = true;
}

}  // namespace sf::game
