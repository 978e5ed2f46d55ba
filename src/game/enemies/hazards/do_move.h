#pragma once
// A straight vertical mover: glides its entity to a fixed height, then removes it.
#include "platform/core/component.h"

namespace sf::game {

class DOMove : public Component {
    SF_COMPONENT(DOMove)
public:
    float speed = 0;  // the height to move to

    static void describe(ClassBuilder<DOMove>& c);

    void onStart() override;
    void onDestroy() override;
};

}  // namespace sf::game
