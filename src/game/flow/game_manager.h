#pragma once
// The one component per play scene that owns the play: which level template is live, spare lives
// and their icons, level flags and caption, backdrop worlds, the level bounds, and the routines
// for losing and gaining a life, completing a level, advancing, and the game-over count-up.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/component.h"
#include "game/flow/level_tracker.h"

namespace sf {

class Text;
class Image;
class Prefs;

}  // namespace sf

namespace sf::game {

class scoreManager;

class GameManager : public Component {
    SF_COMPONENT(GameManager)
public:
    static inline Ref<GameManager> current;  // set at creation when none is registered; never cleared

    Shared<LevelTracker> _LT;
    Ref<Entity> player;
    Ref<Entity> missionComplete;
    int lives = 3;
    bool arcade = false;
    Ref<Entity> rewardVideo;
    Ref<Entity> rewardVideoButton;
    std::vector<Ref<Entity>> invaders;
    Ref<Entity> joystick;
    Ref<Entity> UnlockShipCanvas;
    Ref<Entity> LevelHolder;
    std::vector<TemplateRef> levels;
    std::vector<Ref<Entity>> lifes;
    std::vector<Ref<Entity>> flags;
    std::vector<Ref<Entity>> failedflags;
    Ref<Entity> bonus_round;
    std::vector<Ref<Entity>> RemoveIfNotLevel1;
    Ref<Entity> transition_img;
    std::vector<Ref<Entity>> BackGroundWorlds;
    int level = 0;
    Ref<Text> levelNumberDisplay;
    Vec2 levelBounds;
    Ref<Text> _waves;
    Ref<Text> ScoreText;
    std::string m_Scene;
    bool vibrate = false;  // true means vibration is switched OFF
    float AppStartTime = 0;
    Ref<Entity> thelevel;
    int worldCount = 0;
    float searchCountDown = 0;

    static void describe(ClassBuilder<GameManager>& c);

    void onCreate() override;
    void onStart() override;

    void liveUpdate();
    void showVideoReward();
    void rewardLife();
    bool FindInvaders();
    bool EnemyIsAlive();
    void Restart();
    void setUpLevel();
    void showLevel();
    void runflags();
    void _flag_reset();
    void BGWorld();
    void checkMissingLevels();  // throws std::logic_error "Wave cannot be emtpy. ..."

    Routine ShipUnlocked();
    Routine respawn();
    Routine playerAdd();
    Routine complete();
    Routine nextLevel();
    Routine scoreUP();
    Routine lastDitch();
    Routine loadMainMenu();
    Routine reloadLevel();

private:
    const TemplateRef* levelTemplate(int index) const;
    void instantiateLevel();
    Prefs* prefs() const;
};

// The level bounds: the screen's top-right pixel converted at a depth equal to the main camera's
// z, which for the play camera is the bottom-left corner of the view at z = 0 (x negative).
Vec2 computeLevelBounds();

// How checkMissingLevels reads the first wave of a level template: given the template's root
// (an inactive copy that runs no callbacks), whether the wave list has a first entry. The wave
// sequencer's owner registers it; until then every level template counts as having its first
// wave.
using FirstWaveReader = std::function<bool(const Entity& levelRoot)>;
void setFirstWaveReader(FirstWaveReader reader);
const FirstWaveReader& firstWaveReader();  // the registered one (empty when none)

}  // namespace sf::game
