#include "game/enemies/flight/move_attack.h"

namespace sf {

void MoveAttack::describe(ClassBuilder<MoveAttack>& c) { c.field("_triggered", &MoveAttack::_triggered); }

SF_REGISTER(MoveAttack)

}  // namespace sf
