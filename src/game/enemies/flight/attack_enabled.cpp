#include "game/enemies/flight/attack_enabled.h"

namespace sf {

void AttackEnabled::describe(ClassBuilder<AttackEnabled>& c) { c.field("canDive", &AttackEnabled::canDive); }

SF_REGISTER(AttackEnabled)

}  // namespace sf
