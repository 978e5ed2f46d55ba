#include "game/enemies/combat/off_screen_destroyer.h"

#include "platform/core/world.h"

namespace sf::game {

void OffScreenDestroyer::describe(ClassBuilder<OffScreenDestroyer>&) {}

void OffScreenDestroyer::onBecameInvisible() { startRoutine(removeLater(), "removeLater"); }

Routine OffScreenDestroyer::removeLater() {
    // Leaving the screen while the app is in the background does not count.
    if (!focused_) co_return;
    co_await waitSeconds(10);
    world().destroy(&entity());
}

void OffScreenDestroyer::onBecameVisible() {
    // Back on screen: no longer watched. Switched off rather than removed, so that the next
    // return home switches it on again without a new component.
    stopAllRoutines();
    setEnabled(false);
}

void OffScreenDestroyer::onApplicationFocus(bool focused) {
    focused_ = focused;
    if (!focused) stopAllRoutines();
}

void OffScreenDestroyer::onDestroy() { stopAllRoutines(); }

}  // namespace sf::game
