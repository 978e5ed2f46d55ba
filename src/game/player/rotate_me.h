#pragma once
// A child kept aligned with its parent.
#include "platform/core/component.h"

namespace sf::game {

class rotateMe : public Component {
    SF_COMPONENT(rotateMe)
public:
    static void describe(ClassBuilder<rotateMe>&);
    void update() override;
};

}  // namespace sf::game
