#pragma once
// Hides a message after a time or at the next touch.
#include "platform/core/component.h"

namespace sf::game {

class textTweener : public Component {
    SF_COMPONENT(textTweener)
public:
    float aliveTime = 0;
    static void describe(ClassBuilder<textTweener>& c);

    void onEnable() override;
    void update() override;
    void onDisable() override;
    void _setDisable();
};

}  // namespace sf::game
