#pragma once
// A boss's own gun, beside the pattern emitters that BossAI switches: fans of shots between two
// angles, radial bursts, or a per-frame chance of a special shot, chosen by the firing state the
// boss starts in. At half health or less each fan burst starts another enrage chain, which
// reshapes the fan 15 s later and every 30 s after that.
#include <vector>

#include "platform/core/entity.h"

namespace sf::game {

class bossHealth;

class BossFire : public Component {
    SF_COMPONENT(BossFire)
public:
    enum class mState : int32_t { fireType1, fireType2, fireType3, _enrage };

    static inline Ref<BossFire> current;  // the most recently created

    mState _mStates = mState::fireType1;
    Ref<bossHealth> _BossHealth;
    float startAngle = 90, endAngle = 270;  // degrees
    int numProjectiles = 0;  // fan divisions (one shot more than this); the radial burst's divisor
    float chance = 0;        // the last draw
    float chancePercentage = 0;
    Vec3 startPoint{};
    float radius = 5;
    float projectileSpeed = 0;
    TemplateRef projectile;
    TemplateRef specialProjectile;
    std::vector<Ref<Entity>> muzzles;
    float nextFire = 0;  // radial-burst gate, on the game clock
    float fireRate = 0;  // how far the gate moves after a burst; 3 s when 0
    bool canshoot = false;

    static constexpr float kPi = 3.1415927f;

    static void describe(ClassBuilder<BossFire>& c);

    void onCreate() override { current = this; }
    void onStart() override;
    void update() override;
    void onBecameVisible() override { canshoot = true; }

    void Fire();
    void fireLaser();
    void fireLaser_type2();
    void fireLaser_type3();
    void spawnProjectiles(int count, const TemplateRef& shot);

    Routine fireLaser_type1();
    Routine enrage();
    Routine flyColor();
    Routine fireChance();

private:
    Entity* spawnShot(const TemplateRef& shot, Vec3 at);
};

}  // namespace sf::game

namespace sf {

template <>
struct EnumNames<game::BossFire::mState> {
    static const std::vector<std::pair<const char*, game::BossFire::mState>>& list() {
        using S = game::BossFire::mState;
        static const std::vector<std::pair<const char*, S>> l{{"fireType1", S::fireType1},
                                                              {"fireType2", S::fireType2},
                                                              {"fireType3", S::fireType3},
                                                              {"_enrage", S::_enrage}};
        return l;
    }
};

}  // namespace sf
