#pragma once
// Drives the game unattended for automated runs: from the menu through the level select into
// boss mode, then pins the lives at 999 and turns on the ship's automatic fire and test spray.
// Its entity survives the scene loads it makes.
#include "platform/core/component.h"

namespace sf::game {

class FireBaseTesting : public Component {
    SF_COMPONENT(FireBaseTesting)
public:
    static void describe(ClassBuilder<FireBaseTesting>& c);
    void onStart() override;
    Routine FireBaseTest();
};

// Adds the tester to the world on a fresh top-level entity; its first frame notes the scene.
void enableFireBaseTesting(World& world);

}  // namespace sf::game
