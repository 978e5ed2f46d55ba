/*
 * Raises the animator flag of the currently chosen skin when the entity comes into sight, using
 * the animator cached at start.
 */
#include "game/player/clone_player_animation.h"

#include "game/player/current_ship_manager.h"
#include "platform/core/fields.h"
#include "platform/render/animator.h"

namespace sf::game {

void ClonePlayerAnimation::describe(ClassBuilder<ClonePlayerAnimation>& c) {
    c.field("anim", &ClonePlayerAnimation::anim);
}

void ClonePlayerAnimation::onStart() { anim = getComponent<Animator>(); }

void ClonePlayerAnimation::onBecameVisible() {
    const CurrentShipManager* m = CurrentShipManager::instance.get();
    if (!m || !anim) return;
    // A skin without a flag leaves the animator as it is.
    if (const char* flag = skinLook(m->skin()).animatorFlag) anim->setBool(flag, true);
}

}  // namespace sf::game
