#pragma once
// Timed removal and hiding: DestroyThis removes its entity a while after each enabling (power-ups
// named "powerUp1" only while out of view), OffScreenDestroyer removes it 10 s after it leaves the
// screen (switching itself off when the entity comes back into view), destroyPoints removes a score pop-up, textTweener hides a message after a time or at the
// next touch. "Removing" returns a pooled entity to its pool and destroys any other.
#include "platform/core/entity.h"  // complete before the field tables need it
#include "platform/core/component.h"

namespace sf {

class PooledObject;

}  // namespace sf

namespace sf::game {

class DestroyThis : public Component {
    SF_COMPONENT(DestroyThis)
public:
    Ref<PooledObject> apref;  // fetched at the first frame
    float aliveTime = 0;
    static void describe(ClassBuilder<DestroyThis>& c);

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onBecameVisible() override;
    void onBecameInvisible() override;
    void Destroy();

private:
    bool isPowerUp1() const;
};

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

class destroyPoints : public Component {
    SF_COMPONENT(destroyPoints)
public:
    float aliveTime = 5;
    static void describe(ClassBuilder<destroyPoints>& c);

    void onEnable() override;
    void update() override;

private:
    bool scheduled_ = false;
};

class textTweener : public Component {
    SF_COMPONENT(textTweener)
public:
    float aliveTime = 0;
    static void describe(ClassBuilder<textTweener>& c);

    void onEnable() override;
    void update() override;
    void onDisable() override;
    void _setDisable();
};

}  // namespace sf::game
