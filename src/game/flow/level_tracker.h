#pragma once
// The boss-mode start level carried from the level select into the boss-mode scene: one shared
// record for the whole run, in memory only ("arcade" is what persists).
#include "platform/core/entity.h"  // complete before the field tables need it
#include "platform/core/fields.h"

namespace sf::game {

struct LevelTracker {
    int _lastLevel = 0;
    int arcadeLevelSaved = 0;
    bool loaded = false;  // arcadeLevelSaved has been read from the store
    static void describe(FieldTable<LevelTracker>& t) {
        t.field("_lastLevel", &LevelTracker::_lastLevel).field("arcadeLevelSaved", &LevelTracker::arcadeLevelSaved);
    }
    // The record's load: arcadeLevelSaved <- stored int "arcade". Runs once per run.
    void load();
};

}  // namespace sf::game
