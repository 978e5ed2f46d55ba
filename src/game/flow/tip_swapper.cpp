/*
 * Draws one number at start and activates one child; exactly 0.5 picks child 1, and a missing
 * child is simply skipped.
 */
#include "game/flow/tip_swapper.h"

#include "platform/core/fields.h"
#include "platform/core/random.h"

namespace sf::game {

void tipSwapper::describe(ClassBuilder<tipSwapper>&) {}

void tipSwapper::onStart() { show(rng().range(0, 1)); }

void tipSwapper::show(float r) {
    const auto& kids = entity().children();
    const size_t pick = r > 0.5f ? 0 : 1;
    if (pick < kids.size()) kids[pick]->setActive(true);
}

}  // namespace sf::game
