#pragma once
// Flies a boss around the upper half of the playfield and decides which of its bullet-pattern
// emitters fires. Movement is a loop of randomised tweens: a lunge towards the player, a move to
// a random centre point, a four-point dash with an optional path flourish, then the loop again.
// A boss fights at once (b1), first swoops in behind its escort (b2), or waits on the perch
// "bossperch" until the escort is down to a handful (b3). The emitters take turns on a timer
// until the boss starts its loop; then each pass of the loop swaps them.
#include <vector>

#include "platform/core/entity.h"
#include "platform/tween/ease.h"

namespace sf {
class BulletPatternEmitter;
}

namespace sf::game {

class BossAI : public Component {
    SF_COMPONENT(BossAI)
public:
    enum class mState : int32_t { b1, b2, b3, b4, b5, b6, b7, b8, b9, b10 };
    enum class fireSate : int32_t { fire1, fire2, fire3 };

    mState _mStates = mState::b1;
    Ref<Entity> player;
    float bulletSourceSwapTimer = 0;  // 12 when 0
    float speed = 0;                  // 2 when 0: dash move seconds and flourish units per second
    float waitTime = 0;
    bool _random = false;
    Ref<Entity> originalPos;  // the perch
    Vec3 moveCenter{};
    std::vector<Ref<BulletPatternEmitter>> bulletsources;
    bool complete = false;  // the last centre move has finished
    Ease EaseType1 = Ease::Linear;
    Ease EaseType2 = Ease::Linear;
    TemplateRef SwitchBulletPatternVFX;
    Vec3 spot1{}, spot2{}, spot3{}, spot4{};
    std::vector<Vec3> waypoints;

    static constexpr int kPerchedEscortLimit = 10;  // a perched boss wakes at this many escorts or fewer
    static constexpr float kDefaultSwapTimer = 12;
    static constexpr float kDefaultSpeed = 2;

    static void describe(ClassBuilder<BossAI>& c);

    void onStart() override;
    void update() override;
    void onDestroy() override;

    void DisableShooting();
    void swapBulletSource();
    void CheckBossActivateBoss();
    fireSate fireState() const { return _fireState; }

    Routine boss();
    Routine specMove();
    Routine fodder_01();

private:
    void setEmitter(size_t i, bool on);
    void dashStep(int step);  // the dash after its first move: moves 2..4, then the flourish
    fireSate _fireState = fireSate::fire1;
    std::vector<Entity*> escort_;  // the once-a-second wake check's list, kept for its room
};

}  // namespace sf::game

namespace sf {

template <>
struct EnumNames<game::BossAI::mState> {
    static const std::vector<std::pair<const char*, game::BossAI::mState>>& list() {
        using S = game::BossAI::mState;
        static const std::vector<std::pair<const char*, S>> l{{"b1", S::b1}, {"b2", S::b2}, {"b3", S::b3},
                                                              {"b4", S::b4}, {"b5", S::b5}, {"b6", S::b6},
                                                              {"b7", S::b7}, {"b8", S::b8}, {"b9", S::b9},
                                                              {"b10", S::b10}};
        return l;
    }
};

}  // namespace sf
