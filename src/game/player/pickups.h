#pragma once
// The things the player collects and the point pop-ups: coins homing in below the ship, the
// super power-up's flight, the double-ship pick-up, the edge catcher, pop-ups that add their
// bonus, the registry of bonus and pop-up templates, and a child kept aligned with its parent.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace sf {

class Rigidbody2D;
class Collider2D;
class Text;

}  // namespace sf

namespace sf::game {

class coin : public Component {
    SF_COMPONENT(coin)
public:
    Ref<Rigidbody2D> myRB;
    float projectileSpeed = 1;
    Ref<Entity> player;
    Vec2 dir;
    static void describe(ClassBuilder<coin>& c);
    void onCreate() override;
    void fixedUpdate() override;
    void onTriggerEnter(Component& other) override;
};

class SuperPowerup : public Component {
    SF_COMPONENT(SuperPowerup)
public:
    std::vector<Vec3> waypoints{{1.4f, 5.3f, 0}, {2.1f, 4.25f, 0}, {2.0f, 2.8f, 0}, {2.0f, 2.8f, 0},
                                {0.16f, 3.16f, 0}, {0.5f, 4.6f, 0}, {2.13f, 4.35f, 0}};
    std::vector<Vec3> playerPosition{{3.3f, -2.7f, 0}, {-5.0f, -2.7f, 0}};
    Ref<Rigidbody2D> rb;
    Ref<Collider2D> coll;
    static void describe(ClassBuilder<SuperPowerup>& c);
    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void powermeup();
};

class DoubleShipPowerup : public Component {
    SF_COMPONENT(DoubleShipPowerup)
public:
    static void describe(ClassBuilder<DoubleShipPowerup>&);
    void onEnable() override;
    void onBecameInvisible() override;
};

class PowerupDespawner : public Component {
    SF_COMPONENT(PowerupDespawner)
public:
    static void describe(ClassBuilder<PowerupDespawner>&);
    void onTriggerEnter(Component& other) override;
};

class specialPointsVFX : public Component {
    SF_COMPONENT(specialPointsVFX)
public:
    int bonus_to_give = 0;
    float aliveTime = 1;
    Ref<Text> points;
    static void describe(ClassBuilder<specialPointsVFX>& c);
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void GiveScore();
    void RemovePoints();
    void setText(const std::string& s);  // what the pop-up shows from now on

private:
    int authoredBonus_ = 0;  // a pooled pop-up comes back with its template's value
};

class bonusPointSpawnManager : public Component {
    SF_COMPONENT(bonusPointSpawnManager)
public:
    static inline Ref<bonusPointSpawnManager> current;
    std::vector<TemplateRef> bonusPointGo;
    std::vector<TemplateRef> PointsTextPopUp;
    std::vector<TemplateRef> powerups;
    TemplateRef setSpecial;
    static void describe(ClassBuilder<bonusPointSpawnManager>& c);
    void onCreate() override;
    void spawnBonus(Entity& at);
};

class PowerupManager : public Component {
    SF_COMPONENT(PowerupManager)
public:
    std::vector<TemplateRef> Powerups;
    static void describe(ClassBuilder<PowerupManager>& c);
};

class rotateMe : public Component {
    SF_COMPONENT(rotateMe)
public:
    static void describe(ClassBuilder<rotateMe>&);
    void update() override;
};

}  // namespace sf::game
