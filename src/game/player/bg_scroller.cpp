/*
 * Moves the backdrop's texture offset each frame, but only while a player entity is known. The
 * search is repeated in update, and scrolling starts the frame after it succeeds.
 */
#include "game/player/bg_scroller.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/render/backdrop.h"

namespace sf::game {

void _bg_scroller::describe(ClassBuilder<_bg_scroller>& c) {
    c.field("verticalScrollSpeed", &_bg_scroller::verticalScrollSpeed)
        .field("horizontalScrollMultiplier", &_bg_scroller::horizontalScrollMultiplier)
        .field("player", &_bg_scroller::player);
}

void _bg_scroller::onStart() { player = world().findWithTag("Player"); }

void _bg_scroller::update() {
    if (!player) {
        // The ship may appear (or come back) later; keep looking until it does.
        player = world().findWithTag("Player");
        return;
    }
    if (auto* bg = getComponent<Backdrop>()) {
        // Sideways the offset follows the ship's x directly, while vertically it accumulates: a
        // speed of 0.5 over 0.02 s adds 0.01.
        bg->textureOffset = {player->position().x * horizontalScrollMultiplier,
                             bg->textureOffset.y + verticalScrollSpeed * float(world().time().deltaTime)};
    }
}

}  // namespace sf::game
