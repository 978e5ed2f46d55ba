#pragma once
#include "platform/core/component.h"

namespace sf::game {

// Silences all audio (for scene content).
class Mute : public Component {
    SF_COMPONENT(Mute)
public:
    static void describe(ClassBuilder<Mute>& c);
    void MuteAll();
};

}  // namespace sf::game
