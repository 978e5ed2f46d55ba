/*
 * Puts off startGame by delay through invoke, while update polls the input; whichever comes first
 * loads Menu.
 */
#include "services/online/gg_ps.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace sf {

void ggPS::describe(ClassBuilder<ggPS>& c) {
    c.field("delay", &ggPS::delay);
    c.method("startGame", &ggPS::startGame);
}

void ggPS::onStart() { invoke("startGame", delay); }

void ggPS::update() {
    const Input* in = world().service<Input>();
    if (in && in->anyPressed()) {
        // Withdraws the timed call, so the scene is not loaded a second time.
        cancelInvoke();
        startGame();
    }
}

void ggPS::startGame() { world().loadScene("Menu"); }

}  // namespace sf
