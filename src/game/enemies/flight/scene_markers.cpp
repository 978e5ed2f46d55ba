#include "game/enemies/flight/scene_markers.h"
