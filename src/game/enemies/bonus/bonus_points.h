#pragma once
// The bonus group: releases a few special enemies in a line, a diamond or a column around its
// own position, hands them one of two mirror-image flight paths (flown by their formation entry
// relative to their start) and the power-up the last of them drops, and removes itself once
// nothing is alive.
#include <vector>

#include "platform/core/entity.h"
#include "platform/storage/resources.h"

namespace sf::game {

class bonusPoints : public Component {
    SF_COMPONENT(bonusPoints)
public:
    TemplateRef points;   // carried by content, not read
    TemplateRef powerup;  // dropped when the last enemy of the group dies
    SmallList<TextResource> xmlRawFile;  // the "SpecialAttack/" paths, loaded at the first frame
    int xmlFileToUse = 0;
    TemplateRef enemy;
    int enemyCount = 0;
    int spawnCount = 0;  // enemies of the line pattern
    float searchCountDown = 0;
    bool formation = false;  // a diamond or a column instead of the line
    Ref<Entity> player;
    std::vector<Vec3> waypoints_bonus0{{2.010429f, 3.003399f, 0}, {2.188193f, 1.124648f, 0},
                                       {0.910530f, 1.061812f, 0}, {0.910530f, 2.486090f, 0},
                                       {2.271973f, 2.465145f, 0}, {2.271973f, 1.145593f, 0},
                                       {-1.875189f, 1.124648f, 0}, {-2.000860f, 1.983403f, 0},
                                       {6.607643f, 1.962458f, 0}};
    std::vector<Vec3> waypoints_bonus1 = mirrored(waypoints_bonus0);
    std::vector<Vec3> RandomWaypointPick;

    static void describe(ClassBuilder<bonusPoints>& c);

    void onStart() override;
    // Throttled: a positive answer holds for a tenth of a second before the scene is searched again.
    bool EnemyIsAlive();

private:
    Routine spawner();
    void place(Vec3 at);
    static std::vector<Vec3> mirrored(std::vector<Vec3> points);
};

}  // namespace sf::game
