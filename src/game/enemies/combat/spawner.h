#pragma once
// Releases a group's enemies: after a wait it instantiates enemy templates as its own children
// in one of five patterns, waits until no enemy is left in the scene, and then removes itself
// or, closing a bonus stage, counts up and awards the bonus. Its removal activates the next
// sibling spawner, so a group's spawners run one after another; the last one, with nothing
// alive, removes the whole group.
#include <string>
#include <vector>

#include "game/enemies/combat/bonus_hit_record.h"
#include "platform/core/entity.h"

namespace sf {

class Text;
class AudioSource;

}  // namespace sf

namespace sf::game {

class Spawner : public Component {
    SF_COMPONENT(Spawner)
public:
    enum class mState {
        spawner_type_1 = 0,
        spawner_type_2 = 1,
        spawner_type_3 = 2,
        spawner_type_m1 = 3,
        spawn_quick_bonus = 4
    };

    mState _mStates = mState::spawner_type_1;
    SmallList<TemplateRef> _enemies;
    Shared<BonusHitRecord> bonusHitRecord;
    TemplateRef points;  // reward marker after a quick-bonus release
    Ref<Entity> bonusscoreUI;
    Ref<Text> _numHitsScoreText;
    Ref<Text> _bonusScoreText;
    int spawn_count_times = 0;  // further runs of the whole release still to start
    int count = 0;
    float delay = 0;
    float initWait = 0;
    Ref<AudioSource> source;
    SoundRef clip;  // ticks during the bonus count-up
    bool _random = false;
    float searchCountDown = 0;
    SmallList<Ref<Entity>> _spawner;  // spawn points of spawner_type_3
    SmallList<TextResource> xmlRawFile;  // paths for the bonus-stage flyers below
    int xmlfiletouse = 0;
    bool GiveBonus = false;
    bool checkDestroy = false;
    bool spawnBonus = false;  // carried by content, not read
    bool setparentnull = false;
    int bonus_points = 0;

    static void describe(ClassBuilder<Spawner>& c);

    void onCreate() override;
    void onStart() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Scene-wide, throttled: any entity tagged "invaders" or "rock".
    bool EnemyIsAlive();

private:
    Routine spawner();
    Routine bonuss();
    Routine destroyIFNOTALIVE();
    Routine releaseOneEach();
    Routine releaseRows();
    Routine releaseAtPoints();
    Routine releaseSideBySide();
    Routine releaseQuickBonus();
    void handOffRepeat();
    // An enemy template as a child, at a world point (or at an offset from the template's own
    // stored position), with the template's rotation or none.
    Entity* release(size_t templateIndex, Vec3 at, bool ownRotation, bool offsetFromStored = false);
    void showResult();
    void setDestroy();
    void destroySelf();
};

}  // namespace sf::game

namespace sf {

template <>
struct EnumNames<game::Spawner::mState> {
    static const std::vector<std::pair<const char*, game::Spawner::mState>>& list() {
        using S = game::Spawner::mState;
        static const std::vector<std::pair<const char*, S>> l{{"spawner_type_1", S::spawner_type_1},
                                                              {"spawner_type_2", S::spawner_type_2},
                                                              {"spawner_type_3", S::spawner_type_3},
                                                              {"spawner_type_m1", S::spawner_type_m1},
                                                              {"spawn_quick_bonus", S::spawn_quick_bonus}};
        return l;
    }
};

}  // namespace sf
