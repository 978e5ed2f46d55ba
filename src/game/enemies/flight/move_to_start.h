#pragma once
// Brings an enemy into the formation and keeps it there: an entry flight along a path resource
// (or one of the other entry modes), then homing onto its formation spot every fixed step.
// While this component is enabled the enemy counts as in formation; others switch it off to
// send the enemy on a dive and on again to bring it home, so enable and disable do the
// book-keeping.
#include <string>
#include <vector>

#include "game/enemies/flight/ease_names.h"
#include "platform/core/free_lists.h"
#include "platform/core/entity.h"

namespace sf::game {

class AttackEnabled;
class MoveAttack;
class enemieDamage;
class enemyFire;
class CapturePlayer;

class MoveToStart : public Component {
    SF_COMPONENT(MoveToStart)
public:
    enum class mState { diveIn = 0, diveTop = 1, bonus = 2, diveDiscard = 3, p3 = 4, p4 = 5, fmove = 6 };

    static inline Ref<MoveToStart> current;  // the most recently created; never cleared

    mState _mStates = mState::diveIn;
    Ref<Entity> initParent;   // the attack group; a returning diver is attached to it again
    Ref<Entity> originalPos;  // the formation spot
    Ease EaseType = kDefaultEase;  // of the bonus path
    Ref<AttackEnabled> atk;
    Ref<MoveAttack> moveAttack;
    Ref<enemyFire> EnemyFire;
    Ref<enemieDamage> enemyDamage;
    std::vector<Vec3> waypoints;   // own bonus path (with norandombonuspath)
    bool candive = false;
    bool letMove = false;
    bool dive = false;
    bool catmull = false;
    float speed = 1;
    float waitTime = 0;
    SmallList<TextResource> xmlRawFile;
    int xmlFileToUse = 0;
    bool norandombonuspath = false;
    SmallList<Vec3> vlist;  // the entry path as read
    float timer = 0;
    Ref<CapturePlayer> capturePlayer;  // the tractor beam of an "e1"

    static void describe(ClassBuilder<MoveToStart>& c);

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;

    // Ready for a dive: the readiness countdown has run out and the sprite is on screen.
    bool CheckCanAttack() const;

private:
    Routine diveIn();
    void findMySpot();
    void parseXML();
    void discardOnWaypoint(int waypointIndex);
    void bonusPath();
    void tomove();
    void amilast();
    void stopEverything();
    bool isCache() const { return entity().name == "cache"; }
};

}  // namespace sf::game

namespace sf {

template <>
struct EnumNames<game::MoveToStart::mState> {
    static const std::vector<std::pair<const char*, game::MoveToStart::mState>>& list() {
        using S = game::MoveToStart::mState;
        static const std::vector<std::pair<const char*, S>> l{
            {"diveIn", S::diveIn}, {"diveTop", S::diveTop}, {"bonus", S::bonus}, {"diveDiscard", S::diveDiscard},
            {"p3", S::p3},         {"p4", S::p4},           {"fmove", S::fmove}};
        return l;
    }
};

}  // namespace sf
