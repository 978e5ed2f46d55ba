#pragma once
// A simpler way to fly a boss-class enemy: along an authored path, then either settle on a
// formation spot where the attack scheduler takes over, or circle for ever between a looping
// path run and a short hover with an alternate weapon switched on.
#include <vector>

#include "platform/core/entity.h"
#include "platform/storage/resources.h"

namespace sf {
class Animator;
}

namespace sf::game {

class AttackEnabled;

class bossMove : public Component {
    SF_COMPONENT(bossMove)
public:
    SmallList<TextResource> xmlRawFile;
    int xmlFileToUse = 0;
    std::vector<Vec3> vlist;
    std::vector<Vec3> waypoints1;
    std::vector<Vec3> waypoints2;  // flown by the third sequence when there are no path resources
    float duration = 0;  // units per second
    bool seq1 = false, seq2 = false, seq3 = false;
    bool rot = false;
    int waitTime = 0;  // seconds before each sequence start unless canMove
    bool canMove = false;
    int loopCount = 0;
    Ref<Entity> alternateFire;
    Ref<Entity> formationPoint;
    Ref<AttackEnabled> attack;
    Ref<Animator> _animator;

    static constexpr Vec3 kHoverStart{0, 3, 0};
    static constexpr float kHoverY = 2.5f;

    static void describe(ClassBuilder<bossMove>& c);

    void onStart() override;
    void onDisable() override;

    void _bossMove();
    Routine mt();
    Routine boss_0();

    // The hover's x from its two draws: the first in 1..99, the second in 1000..9999.
    static float hoverX(int first, int second);

private:
    void settle();
};

}  // namespace sf::game
