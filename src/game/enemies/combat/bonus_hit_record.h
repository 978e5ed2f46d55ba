#pragma once
// The bonus-stage kill counter: one shared record for the whole run, in memory only, so the
// count survives scene loads until the next bonus formation resets it.
#include "platform/core/fields.h"

namespace sf::game {

struct BonusHitRecord {
    int _numHits = 0;
    static void describe(FieldTable<BonusHitRecord>& t) { t.field("_numHits", &BonusHitRecord::_numHits); }
};

}  // namespace sf::game
