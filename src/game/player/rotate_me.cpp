// Keeps a child turned like its parent.
#include "game/player/rotate_me.h"
#include "platform/core/entity.h"

namespace sf::game {

void rotateMe::describe(ClassBuilder<rotateMe>&) {}

void rotateMe::update() {
    if (Entity* p = entity().parent()) entity().setRotation(p->rotation());
}

}  // namespace sf::game
