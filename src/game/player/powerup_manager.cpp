// A list of power-up templates for scene content; no behaviour.
#include "game/player/pickups.h"
#include "platform/core/entity.h"
