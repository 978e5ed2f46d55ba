#pragma once
// A bonus-stage flyer: flies past along a path read from path resources (its spawner's or its
// own), in one or more of four sequences, may fire once per pass at one waypoint, and leaves at
// the end of its path.
#include <vector>

#include "game/enemies/flight/ease_names.h"
#include "platform/core/entity.h"
#include "platform/storage/resources.h"
#include "platform/tween/path.h"

namespace sf::game {

class AttackEnabled;
class DestroyThis;
class enemyFire;

class BonusPath : public Component {
    SF_COMPONENT(BonusPath)
public:
    Ref<AttackEnabled> attack;  // carried for content, not read
    Ref<enemyFire> enemyfire;
    int loops = 0;  // passes of seq1 and seq2
    std::vector<Vec3> waypoints1;
    std::vector<Vec3> waypoints0;
    float speed = 1;
    bool seq1 = false, seq2 = false, seq3 = false, seq4 = false;
    PathType PATHTYPE = PathType::CatmullRom;  // of seq4
    SmallList<TextResource> xmlRawFile;  // own paths, joined, when seq3 is clear
    float waitTime = 0;
    bool canMove = false;  // fly at once
    std::vector<Vec3> initvlist, vlist;
    Ease EASETYPE1 = Ease::Linear, EASETYPE3 = Ease::Linear;  // content that names none flies linear
    bool isrelative = false;                   // seq3 flies relative to the start
    Ref<DestroyThis> dt;
    bool fired = false;
    int FireOnThisWayPoint = 0;  // 3 when 0

    static void describe(ClassBuilder<BonusPath>& c);

    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

    void parseXmlFile(const TextResource& res);
    void fireLaserONwaypoint(int waypointIndex);

private:
    Routine mt();
    void stop();
};

}  // namespace sf::game

namespace sf {

template <>
struct EnumNames<PathType> {
    static const std::vector<std::pair<const char*, PathType>>& list() {
        static const std::vector<std::pair<const char*, PathType>> l{{"Linear", PathType::Linear},
                                                                     {"CatmullRom", PathType::CatmullRom}};
        return l;
    }
};

}  // namespace sf
