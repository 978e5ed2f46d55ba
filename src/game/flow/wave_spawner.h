#pragma once
// The wave sequencer on the root of every level template: releases the level's waves one after
// another, each wave spawning its group template a number of times, one group at a time, each
// only when the previous one has been cleared; shows the wave banner; and when the last wave is
// cleared starts the ship's fly-by, which leads to the level-complete window.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/entity.h"

namespace sf {

class Text;

}  // namespace sf

namespace sf::game {

class GameManager;

}  // namespace sf::game

namespace sf {

// A wave name may be absent (null or left out in content: no banner) or present, even empty.
template <>
struct FieldTraits<std::optional<std::string>> {
    static void load(const nlohmann::json& j, std::optional<std::string>& out, LoadCtx& c);
    static void remap(std::optional<std::string>&, const RemapCtx&) {}
};

}  // namespace sf

namespace sf::game {

struct Wave {
    std::optional<std::string> name;  // shown in the banner
    TemplateRef enemy;                // the group template
    int count = 0;                    // groups spawned in this wave
    float rate = 0;                   // groups per second: 1 / rate seconds before each
    static void describe(FieldTable<Wave>& t);
};

class waveSpawner : public Component {
    SF_COMPONENT(waveSpawner)
public:
    enum class spawnState { spawning = 0, waiting = 1, counting = 2 };

    SmallList<Wave> waves;
    SmallList<TemplateRef> BonusRoundWaves;  // alternatives for a last wave named "bonus"
    spawnState state = spawnState::spawning;
    int nextWave = 0;
    SmallList<Ref<Entity>> spawnPoints;  // only tested for emptiness
    float timeBetweenWaves = 1.5f;
    float waveCountDown = 0;
    float searchCountDown = 1;
    Ref<GameManager> gm;

    static void describe(ClassBuilder<waveSpawner>& c);

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Any entity tagged "invaders", or "bonusRound" between searches; a true answer also
    // restarts the pause between waves at 2 s.
    bool EnemyIsAlive();

private:
    Routine spawnWave(size_t index);  // waves[index]
    void SpawnEnemy(const TemplateRef& enemy);
    void waveComplete();
    Text* banner() const;
};

// How the game manager's level check sees a level template's first wave: false when the template
// has no sequencer or no first wave with a group to spawn.
bool hasFirstWave(const Entity& levelRoot);

}  // namespace sf::game

namespace sf {

template <>
struct EnumNames<game::waveSpawner::spawnState> {
    static const std::vector<std::pair<const char*, game::waveSpawner::spawnState>>& list() {
        using S = game::waveSpawner::spawnState;
        static const std::vector<std::pair<const char*, S>> l{
            {"spawning", S::spawning}, {"waiting", S::waiting}, {"counting", S::counting}};
        return l;
    }
};

}  // namespace sf
