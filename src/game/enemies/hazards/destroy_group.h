#pragma once
// A group that removes itself as soon as it is empty or its first member has gone inactive.
#include "platform/core/component.h"

namespace sf::game {

class destroyGroup : public Component {
    SF_COMPONENT(destroyGroup)
public:
    static void describe(ClassBuilder<destroyGroup>&) {}
    void update() override;
};

}  // namespace sf::game
