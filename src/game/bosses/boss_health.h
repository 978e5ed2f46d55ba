#pragma once
// A boss's hit points (also used by a few lesser enemies with `boss` unset): hits from the
// player's shots after a short grace time, a white flash, the health bar, now and then a power-up
// while it is being hit, and at death the points, a coin shower from the lives left, a chain of
// explosions and camera shakes, and for a real boss the unlock of the first ship skin it offers
// that is not yet unlocked.
#include "platform/core/entity.h"
#include "platform/render/sprite_renderer.h"

namespace sf {
class Slider;
}

namespace sf::game {

class bossHealth : public Component {
    SF_COMPONENT(bossHealth)
public:
    float enemyMaxHp = 0;
    float enemyCurrentHP = 0;
    int scorePoint = 0;
    bool boss = false;
    bool runonce = false;  // the death sequence has started
    Ref<Slider> _healthSlider;
    TemplateRef explosionEffect;
    TemplateRef bossDeathEffect;
    TemplateRef points;
    TemplateRef DeathSpawn;
    TemplateRef coin;
    int hitdamage = 1;
    float inittimer = 0;  // hits take no hit points while above 0
    float timer = 0;      // power-up drop lock-out
    float nextFire = 0;   // contact gate, on the game clock
    float fireRate = 0;   // 0.015 when 0
    Material matwhite = Material::WhiteFlash;
    Material matdef = Material::Default;
    Ref<SpriteRenderer> rend;
    bool ship1 = false, ship2 = false, ship3 = false, ship4 = false, ship5 = false, ship6 = false, ship7 = false;

    static void describe(ClassBuilder<bossHealth>& c);

    void onStart() override;
    void update() override;
    void onTriggerEnter(Component& other) override;

    void CheckDifficulty() { hitdamage = 1; }
    void pointGive();
    Routine onHit();
    Routine UnlockShip();
    Routine death();
    Routine coinReward();

    static constexpr float kGraceTime = 0.5f;

private:
    void dropPowerup();
    void spawnAround(const TemplateRef& t);
};

}  // namespace sf::game
