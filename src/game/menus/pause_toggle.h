#pragma once
// Pausing as desktop players expect it in the play scenes: P or Esc opens the options panel (and
// closes it again), the gamepad's Start button toggles it, and losing the window's focus opens it.
#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf::game {

class OptionsMenu;

class PauseToggle : public Component {
    SF_COMPONENT(PauseToggle)
public:
    Ref<OptionsMenu> menu;
    static void describe(ClassBuilder<PauseToggle>& c);

    void update() override;
    void onApplicationFocus(bool focused) override;
};

}  // namespace sf::game
