#include "game/enemies/combat/lifetime.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/pool/pool.h"

namespace sf::game {

void OffScreenDestroyer::describe(ClassBuilder<OffScreenDestroyer>&) {}

void destroyPoints::describe(ClassBuilder<destroyPoints>& c) { c.field("aliveTime", &destroyPoints::aliveTime); }

// --- DestroyThis ------------------------------------------------------------------------------

void DestroyThis::describe(ClassBuilder<DestroyThis>& c) {
    c.field("apref", &DestroyThis::apref).field("aliveTime", &DestroyThis::aliveTime);
    c.method("Destroy", &DestroyThis::Destroy);
}

bool DestroyThis::isPowerUp1() const { return entity().name.find("powerUp1") != std::string::npos; }

void DestroyThis::onStart() {
    apref = getComponent<PooledObject>();
    invoke("Destroy", aliveTime);
}

void DestroyThis::onEnable() {
    if (!isPowerUp1()) invoke("Destroy", aliveTime);
}

void DestroyThis::Destroy() {
    if (apref) apref->returnToPool();
    else world().destroy(&entity());
}

// A "powerUp1" power-up is only on the clock while out of view.
void DestroyThis::onBecameInvisible() {
    if (isPowerUp1()) invoke("Destroy", aliveTime);
}

void DestroyThis::onBecameVisible() {
    if (isPowerUp1()) cancelInvoke();
}

void DestroyThis::onDisable() {
    if (isPowerUp1()) setEnabled(false);
    cancelInvoke();
}

// --- OffScreenDestroyer -----------------------------------------------------------------------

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

// --- destroyPoints ----------------------------------------------------------------------------

void destroyPoints::onEnable() { entity().setParent(nullptr); }

// Asked once: asking again every frame would only queue later times behind the earliest one.
void destroyPoints::update() {
    if (scheduled_) return;
    scheduled_ = true;
    world().destroy(&entity(), aliveTime);
}

// --- textTweener ------------------------------------------------------------------------------

void textTweener::describe(ClassBuilder<textTweener>& c) {
    c.field("aliveTime", &textTweener::aliveTime);
    c.method("_setDisable", &textTweener::_setDisable);
}

void textTweener::onEnable() { invoke("_setDisable", aliveTime); }

void textTweener::update() {
    if (auto* in = world().service<Input>(); in && in->touchCount() > 0) entity().setActive(false);
}

void textTweener::_setDisable() { entity().setActive(false); }

void textTweener::onDisable() { cancelInvoke(); }

}  // namespace sf::game
