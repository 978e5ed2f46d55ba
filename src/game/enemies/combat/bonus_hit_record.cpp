/*
 * Registers the kill count as a named field of the record.
 */
#include "game/enemies/combat/bonus_hit_record.h"

#include "platform/core/fields.h"

namespace sf::game {

void BonusHitRecord::describe(FieldTable<BonusHitRecord>& t) { t.field("_numHits", &BonusHitRecord::_numHits); }

}  // namespace sf::game
