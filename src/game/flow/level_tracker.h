#pragma once
// The boss-mode start level carried from the level select into the boss-mode scene: one shared
// record for the whole run, in memory only ("arcade" is what persists).
#include "platform/core/entity.h"
#include "platform/core/field_types.h"

namespace sf::game {

struct LevelTracker {
    int _lastLevel = 0;
    int arcadeLevelSaved = 0;
    bool loaded = false;  // arcadeLevelSaved has been read from the store
    static void describe(FieldTable<LevelTracker>& t);
    // The record's load: arcadeLevelSaved <- stored int "arcade". Runs once per run.
    void load();
};

}  // namespace sf::game
