#pragma once
// The group controller on a level's group entity (the parent of its spawners): reachable as the
// current group, counts the waves its spawners release, and opens a bonus stage by resetting the
// bonus hit counter and flashing the bonus banner.
#include "game/enemies/combat/bonus_hit_record.h"
#include "platform/core/entity.h"

namespace sf::game {

class enemyMove : public Component {
    SF_COMPONENT(enemyMove)
public:
    static inline Ref<enemyMove> current;  // the most recently created; never cleared

    Ref<Entity> holder;  // the group's last child, at the first frame
    bool bonusRound = false;
    Shared<BonusHitRecord> bonusHitRecord;
    int waveCount = 0;  // raised by the spawners that release at spawn points

    static void describe(ClassBuilder<enemyMove>& c);

    void onCreate() override;
    void onStart() override;

private:
    Routine bonus_round();
};

}  // namespace sf::game
