#include "services/online/gg_ps.h"

#include "platform/core/world.h"

namespace sf {

SF_REGISTER(ggPS)

void ggPS::onStart() { invoke("startGame", delay); }

void ggPS::startGame() { world().loadScene("Menu"); }

}  // namespace sf
