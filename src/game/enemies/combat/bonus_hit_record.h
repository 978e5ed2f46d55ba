#pragma once
// The bonus-stage kill counter: one shared record for the whole run, in memory only, so the
// count survives scene loads until the next bonus formation resets it.
#include "platform/core/field_types.h"

namespace sf::game {

struct BonusHitRecord {
    int _numHits = 0;
    static void describe(FieldTable<BonusHitRecord>& t);
};

}  // namespace sf::game
