#include "game/enemies/flight/scene_markers.h"

namespace sf {

SF_REGISTER(InvaderAttackDive)
SF_REGISTER(drawPointGizmo)

}  // namespace sf
