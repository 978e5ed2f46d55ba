#pragma once
// The button component of the level-complete window: stores boss-mode progress and starts the
// game manager's advance to the next level; between levels it asks for and shows interstitials.
#include "platform/core/entity.h"

namespace sf::game {

class nextLevel : public Component {
    SF_COMPONENT(nextLevel)
public:
    Ref<Entity> videoIndicator;  // shown when an interstitial may follow
    static void describe(ClassBuilder<nextLevel>& c);

    void nextL();
    void onDisable() override;  // the banner goes with the window
};

}  // namespace sf::game
