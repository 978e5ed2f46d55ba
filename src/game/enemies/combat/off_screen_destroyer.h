#pragma once
// Removes its entity 10 s after it leaves the screen, unless it comes back into view first.
#include "platform/core/component.h"

namespace sf::game {

class OffScreenDestroyer : public Component {
    SF_COMPONENT(OffScreenDestroyer)
public:
    static void describe(ClassBuilder<OffScreenDestroyer>&);

    void onBecameInvisible() override;
    void onBecameVisible() override;
    void onApplicationFocus(bool focused) override;
    void onDestroy() override;

private:
    Routine removeLater();
    bool focused_ = true;
};

}  // namespace sf::game
