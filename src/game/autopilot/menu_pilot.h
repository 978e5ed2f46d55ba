#pragma once
// Attract mode from the start: on the main menu, the pilot taps the classic-mode button as a
// person would (answering the consent popup first when it is up), and closes each full-screen
// ad once it has run, so an unattended run never waits on the menu or an ad.
#include "platform/core/component.h"

namespace sf {

class Input;

}  // namespace sf

namespace sf::game {

class MenuPilot : public Component {
    SF_COMPONENT(MenuPilot)
public:
    static void describe(ClassBuilder<MenuPilot>&);
    void update() override;

private:
    double onMenu_ = 0;  // seconds the menu has been up
    int tapStep_ = 0;    // 0: waiting; 1: pressed; 2: released
};

// Adds the menu pilot to the world, on an entity that survives scene loads; once per world.
void enableMenuPilot(World& world);

}  // namespace sf::game
