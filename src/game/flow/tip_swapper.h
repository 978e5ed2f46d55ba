#pragma once
// Shows one of two tips at random: child 0 or child 1.
#include "platform/core/entity.h"

namespace sf::game {

class tipSwapper : public Component {
    SF_COMPONENT(tipSwapper)
public:
    static void describe(ClassBuilder<tipSwapper>& c);
    void onStart() override;
    void show(float r);  // r in [0, 1]; above one half shows child 0
};

}  // namespace sf::game
