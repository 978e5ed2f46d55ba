#pragma once
// The enemy's dive. Disabled while the enemy is in formation; the attack scheduler enables it to
// send the enemy down. It reads the group's dive path, leaves the group and picks a pattern by
// kind, level and chance: a special attack, a bonus attack, a capture (flown by the tractor
// beam) or one of three path dives, firing at chosen waypoints. Every pattern ends by sending
// the enemy home; leaders take side wings along (group flight).
#include <array>
#include <vector>

#include "game/enemies/flight/ease_names.h"
#include "platform/core/free_lists.h"
#include "platform/core/entity.h"

namespace sf {

class SpriteRenderer;

}  // namespace sf

namespace sf::game {

class AttackEnabled;
class MoveToStart;
class enemyFire;

class MoveAttack : public Component {
    SF_COMPONENT(MoveAttack)
public:
    enum class mState { diveAttack = 0, diveDiscard = 1, groupFlight = 2, capture = 3 };

    static inline Ref<MoveAttack> current;  // the most recently created; never cleared

    mState _mStates = mState::diveAttack;
    // No ease set in content means Linear for both.
    Ease EASETYPE1 = Ease::Linear;
    Ease EASETYPE2 = Ease::Linear;
    Ref<MoveToStart> moveToStart;
    Ref<game::enemyFire> enemyFire;
    Ref<AttackEnabled> atk;
    Ref<Entity> player;
    float pathDuration = 5.25f;  // speed of the dive tweens, units per second
    SmallList<Ref<Entity>> flySideWing;
    SmallList<Vec3> waypoints;  // the dive path as read
    bool _triggered = false;
    bool attacking = false;
    SmallList<Vec3> vlist;
    Ref<SpriteRenderer> rend;
    TemplateRef specialBulletAttack;  // dropped during the special attack

    static void describe(ClassBuilder<MoveAttack>& c);

    void onCreate() override;
    void onStart() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Chooses and starts a pattern.
    void attackPattern();
    // The return home: back above the screen (unless carrying a captured ship), turned, and once
    // the turn is over attached to the group again with formation entry on.
    void _resetPosition(Entity* go);
    // Releases the side wings to their own spots and returns the leader.
    Routine SideWingOff(Entity* go);
    void GroupFlight(Entity* go);
    void cleanUpSideWing();
    void fireLaserONwaypoint(int waypointIndex);

    static constexpr std::array<Vec3, 7> kSweep{{{2.083043f, 3.081669f, 0}, {1.922796f, 1.947118f, 0},
                                                 {1.143256f, 0.7802489f, 0}, {0.03302813f, 0.511116f, 0},
                                                 {-1.028035f, 0.8158195f, 0}, {-1.82348f, 2.054093f, 0},
                                                 {-1.939203f, 3.100332f, 0}}};

private:
    void initAttackVector();
    void moveAtk();
    void attackType1(int doloops);
    void loopThenDive(const std::vector<Vec3>& loop, bool realTime);
    void attackType2();
    void attackType3();
    void attackSpecial();
    void BonusAttack();
    void plunge();
    void homeComing();
    void fire();
    bool visible() const;
    Entity* ship() const;
    static const std::vector<Vec3>& setupFor(float x);
    bool isCache() const;

    SmallList<Vec3> sweep_;     // the type-3 sweep of the dive under way
    bool returning_ = false;    // inside _resetPosition: a type-1 dive starts no second return
};

}  // namespace sf::game

namespace sf {

template <>
struct EnumNames<game::MoveAttack::mState> {
    static const std::vector<std::pair<const char*, game::MoveAttack::mState>>& list() {
        using S = game::MoveAttack::mState;
        static const std::vector<std::pair<const char*, S>> l{
            {"diveAttack", S::diveAttack}, {"diveDiscard", S::diveDiscard}, {"groupFlight", S::groupFlight},
            {"capture", S::capture}};
        return l;
    }
};

}  // namespace sf
