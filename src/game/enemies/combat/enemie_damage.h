#pragma once
// An enemy's health and what its death pays: health from its kind (the "e1".."e4" code in its
// name), the level and the mode; hits from the player's shots and from the ship itself, with a
// white flash and a fire-rate reward for hits low on the screen; and at death the bonus-stage
// count, the score (doubled at close range), a points pop-up, the drops and the removal.
#include <vector>

#include "game/enemies/combat/bonus_hit_record.h"
#include "platform/core/entity.h"
#include "platform/render/sprite_renderer.h"

namespace sf {

class PooledObject;

}  // namespace sf

namespace sf::game {

class PlayerController;

class enemieDamage : public Component {
    SF_COMPONENT(enemieDamage)
public:
    Ref<PooledObject> apref;
    Shared<BonusHitRecord> bonusPointsHitRecord;  // kills are counted only when set
    float enemyMaxHp = 0;  // the base at level 6 and above
    float enemyCurrentHP = 0;
    bool spawnBonus = false;  // drops a bonus pick-up at death
    int scorePoint = 0;       // at least 50
    float dist = 0;           // to the player at the last kill
    bool _triggered = false;
    Ref<Entity> player;
    bool bonus = false;  // bonus-stage enemy
    TemplateRef explosionEffect;
    TemplateRef death_poison_bullet;   // carried by content, not read
    SmallList<SpriteRef> SpriteImages;  // carried by content, not read
    Ref<PlayerController> playerc;
    Material matwhite = Material::WhiteFlash;
    Material matdef = Material::Default;
    Ref<SpriteRenderer> rend;
    float fireRate = 0;  // 0.25 when not above 0
    float nextFire = 0;  // hit gate, on the game clock
    float timer = 0;     // power-up lock-out
    float hitTimer = 0;  // hit heat
    float nextFireDecrease1 = 0;  // single ship; 0.015 (with the other) when 0
    float nextFireDecrease2 = 0;  // super fire or second ship
    TemplateRef AlienShield;      // placed on "e4" enemies

    static void describe(ClassBuilder<enemieDamage>& c);

    void onStart() override;
    void update() override;
    void onTriggerEnter(Component& other) override;
    void onDestroy() override;

    // Makes this enemy a carrier of the special bonus.
    Routine onHit();

private:
    void setHP();
    void checkCollisionHit(Entity& other);
    void fireReward(const Entity& other);
    void kill();
    void GivePowerup();
    Routine flashWhite();
    void checkIfGroupISBonus();
    void scorePointsBonus(int multiplier);
};

}  // namespace sf::game
