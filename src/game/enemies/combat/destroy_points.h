#pragma once
// Removes a score pop-up a while after it shows.
#include "platform/core/component.h"

namespace sf::game {

class destroyPoints : public Component {
    SF_COMPONENT(destroyPoints)
public:
    float aliveTime = 5;
    static void describe(ClassBuilder<destroyPoints>& c);

    void onEnable() override;
    void update() override;

private:
    bool scheduled_ = false;
};

}  // namespace sf::game
