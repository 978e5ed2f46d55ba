#include "game/enemies/flight/scene_markers.h"

namespace sf {


}  // namespace sf
