#pragma once
// Rings of shots around an enemy: a fixed ring, or one that starts at a random quarter and turns
// either way. Fired by animation events of the content that carries it.
#include "platform/core/entity.h"

namespace sf::game {

class EnemyShoot : public Component {
    SF_COMPONENT(EnemyShoot)
public:
    enum class mState { normal = 0, onhitshoot = 1 };

    mState _mStates = mState::normal;
    float spellSpeed = 15;
    TemplateRef spell;
    Vec2 startPoint{};
    float radius = 10;
    float nextFire = 0;
    float fireRate = 1;

    static void describe(ClassBuilder<EnemyShoot>& c);

    void onStart() override;
    void radialShoot(int num_bullets);

private:
    Routine _omnir(int num_bullets);
    // num - 1 shots from startAngle on, stepping by step degrees.
    void ring(int num, float startAngle, float step);
};

}  // namespace sf::game

namespace sf {

template <>
struct EnumNames<game::EnemyShoot::mState> {
    static const std::vector<std::pair<const char*, game::EnemyShoot::mState>>& list() {
        using S = game::EnemyShoot::mState;
        static const std::vector<std::pair<const char*, S>> l{{"normal", S::normal}, {"onhitshoot", S::onhitshoot}};
        return l;
    }
};

}  // namespace sf
