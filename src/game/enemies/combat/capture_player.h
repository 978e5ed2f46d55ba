#pragma once
// The tractor beam of an "e1". A capture dive enables it: the enemy drops low, turns nose down
// and opens a whirl below itself. A ship that touches enemy or whirl is captured: a copy of the
// ship is pulled up under the enemy and carried home, and the player loses that ship (a dual
// ship loses its second ship at once and the main one a quarter second later). Shooting the
// carrier down later releases the captured ship as the dual-ship pick-up. An attempt that
// touches nothing within 5.25 s is abandoned, and the enemy makes no further attempts.
#include <vector>

#include "platform/core/entity.h"

namespace sf::game {

class AttackEnabled;
class MoveToStart;
class MoveAttack;
class PlayerController;

class CapturePlayer : public Component {
    SF_COMPONENT(CapturePlayer)
public:
    TemplateRef playercaptured;       // the captured ship, from the pool
    TemplateRef SuperPlayercaptured;  // the captured ship when the player flew a dual ship
    TemplateRef capture_whirl;        // the beam; later beams reopen the one placed
    Ref<AttackEnabled> atk;
    Ref<MoveToStart> moveToStart;
    Ref<MoveAttack> moveAttack;
    Ref<PlayerController> playerc;
    bool pcapenabled = false;  // an attempt is under way
    bool HavePlayer = false;   // a captured ship is held
    SmallList<Vec3> waypoints{{-0.688555f, 1.580863f, 0}, {-0.830625f, 2.421448f, 0}, {0.163869f, 2.883178f, 0},
                                {0.921580f, 2.030754f, 0},  {0.412493f, 1.391435f, 0},  {-0.510966f, 2.030754f, 0},
                                {0.033637f, 3.996064f, 0}};
    Ref<Entity> whirl;         // the beam placed last
    Ref<Entity> capturedShip;  // the captured ship held or released last

    static void describe(ClassBuilder<CapturePlayer>& c);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(Component& other) override;
    void onDestroy() override;

    // A beam is still on offer: the template is set and no placed beam has been spent.
    bool hasWhirl() const { return !capture_whirl.name.empty() && (whirl.isNone() || whirl); }
    void release();
    void resetPosition();

    static constexpr float kTimeout = 5.25f;

private:
    Routine PlayerCap();
    Routine movePlayerCapture();
    Routine readyWhirl();
    void placeWhirl();
    void pullUp(Entity& ship);
    void prepPowerup();
    Entity* respawnCaptured(const Entity& dying);
    Entity* playerShip() const;
};

}  // namespace sf::game
