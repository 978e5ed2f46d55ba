#pragma once
// Mirrors the ship's chosen skin on another entity (the second ship, the fly-by): each time it
// comes into sight it sets the skin's animator flag.
#include "platform/core/entity.h"

namespace sf {
class Animator;
}

namespace sf::game {

class ClonePlayerAnimation : public Component {
    SF_COMPONENT(ClonePlayerAnimation)
public:
    Ref<Animator> anim;

    static void describe(ClassBuilder<ClonePlayerAnimation>& c);

    void onStart() override;
    void onBecameVisible() override;
};

}  // namespace sf::game
