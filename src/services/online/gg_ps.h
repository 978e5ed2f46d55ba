#pragma once
// The start-up scene's hand-over: after a fixed delay, or at the first click, tap, key or
// gamepad button, the main menu loads.
#include "platform/core/component.h"

namespace sf {

class ggPS : public Component {
    SF_COMPONENT(ggPS)
public:
    float delay = 4.0f;
    static void describe(ClassBuilder<ggPS>& c);
    void onStart() override;
    void update() override;
    void startGame();
};

}  // namespace sf
