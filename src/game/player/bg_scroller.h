#pragma once
// Scrolls the backdrop's texture downward at a constant speed and shifts it sideways with the ship.
#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf {

class Backdrop;

}  // namespace sf

namespace sf::game {

class _bg_scroller : public Component {
    SF_COMPONENT(_bg_scroller)
public:
    float verticalScrollSpeed = 0;         // texture units per second
    float horizontalScrollMultiplier = 0;  // texture units per world unit of ship x
    Ref<Entity> player;                    // the entity tagged "Player", found at the first frame
    static void describe(ClassBuilder<_bg_scroller>& c);

    void onStart() override;
    void update() override;
};

}  // namespace sf::game
