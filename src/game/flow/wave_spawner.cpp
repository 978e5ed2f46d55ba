#include "game/flow/wave_spawner.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "game/audio/sound_manager.h"
#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace sf::game {

void Wave::describe(FieldTable<Wave>& t) {
    t.field("name", &Wave::name).field("enemy", &Wave::enemy).field("count", &Wave::count, {0, 1000});
    t.field("rate", &Wave::rate);
}

namespace {

constexpr double kFreshSceneSeconds = 5;  // a level started this soon after its scene loaded...
constexpr double kFreshSceneDelay = 3;    // ...waits this long before its first wave
constexpr float kAliveRestart = 2;
constexpr std::string_view kAliveTags[] = {"invaders", "bonusRound"};  // a wave is over without these

// When the running scene was loaded, on the game clock, as the sequencers see it. There is no
// scene clock to ask, so the scene is told by the top-level entity that holds the level (the
// level holder lives as long as its scene): the first sequencer under a new one starts with the
// scene's first level, a frame or two after the load.
double sceneLoadedAt(const Entity& sequencer) {
    static Ref<Entity> holder;
    static double loadedAt = 0;
    const Entity* top = &sequencer;
    while (top->parent()) top = top->parent();
    if (!holder || holder.get() != top) {
        holder = top;
        loadedAt = sequencer.world().time().time;
    }
    return loadedAt;
}

std::string describeWave(const Wave& w) {
    return fmt::format("{{name: {}, enemy: {}, count: {}, rate: {}}}", w.name ? "\"" + *w.name + "\"" : "none",
                       w.enemy.empty() ? "none" : w.enemy.name, w.count, w.rate);
}

}  // namespace

}  // namespace sf::game

namespace sf {

void FieldTraits<std::optional<std::string>>::load(const nlohmann::json& j, std::optional<std::string>& out,
                                                    LoadCtx& c) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    std::string s;
    FieldTraits<std::string>::load(j, s, c);
    out = std::move(s);
}

}  // namespace sf

namespace sf::game {

bool hasFirstWave(const Entity& levelRoot) {
    const auto* sequencer = levelRoot.getComponent<waveSpawner>();
    return sequencer && !sequencer->waves.empty() && !sequencer->waves.front().enemy.empty();
}

// The game manager's level check reads level templates' first waves through the sequencer.
const bool firstWaveReaderRegistered = [] {
    setFirstWaveReader(hasFirstWave);
    return true;
}();

void waveSpawner::describe(ClassBuilder<waveSpawner>& c) {
    c.field("waves", &waveSpawner::waves)
        .field("BonusRoundWaves", &waveSpawner::BonusRoundWaves)
        .field("spawnPoints", &waveSpawner::spawnPoints)
        .field("timeBetweenWaves", &waveSpawner::timeBetweenWaves);
}

void waveSpawner::onStart() {
    // (The memory collection asked for here belongs to a garbage-collected runtime; there is
    // nothing to collect.)
    waveCountDown = timeBetweenWaves;
    if (waves.empty()) {
        log::info(fmt::format("waveSpawner \"{}\": the level has no waves", entity().name));
        return;
    }
    startRoutine(spawnWave(size_t(nextWave)), "spawnWave");
}

void waveSpawner::onEnable() {
    if (BonusRoundWaves.empty() || waves.empty()) return;
    TemplateRef& last = waves.back().enemy;
    if (last.name.find("bonus") == std::string::npos) return;
    last = BonusRoundWaves[size_t(rng().intExclusive(0, int(BonusRoundWaves.size())))];
}

void waveSpawner::onDisable() {
    nextWave = 0;
    waveCountDown = 1.5f;
    for (Entity* child : entity().children()) world().destroy(child);
}

bool waveSpawner::EnemyIsAlive() {
    searchCountDown -= float(world().time().deltaTime);
    if (searchCountDown <= 0) {
        waveCountDown = searchCountDown = kAliveRestart;
        if (!world().anyWithTag("invaders")) return false;
    }
    if (world().anyWithTags(kAliveTags)) {
        waveCountDown = searchCountDown = kAliveRestart;
        return true;
    }
    return false;
}

Text* waveSpawner::banner() const {
    GameManager* manager = gm.get();
    return manager ? manager->_waves.get() : nullptr;
}

Routine waveSpawner::spawnWave(size_t index) {
    // The list is the level's content and stays as loaded: the wave is read in place, uncopied.
    const Wave& wave = waves[index];
    // Spawning from the start, so that the update does not start this wave a second time while
    // the routine waits out a fresh scene.
    state = spawnState::spawning;
    if (world().time().time - sceneLoadedAt(entity()) < kFreshSceneSeconds)
        co_await waitSeconds(kFreshSceneDelay);
    if (!gm) gm = GameManager::current;
    if (Entity* previous = entity().child(0); previous && previous->activeSelf()) world().destroy(previous);
    for (;;) {
        const bool alive = EnemyIsAlive();
        EnemyIsAlive();
        if (!alive) break;
        co_await waitNextFrame();
    }
    if (wave.name) {
        if (Text* text = banner()) {
            text->setText(fmt::format(" WAVE \n {}/{}", *wave.name, waves.size()));
            text->entity().setActive(true);
        }
    }
    if (wave.rate <= 0)
        log::info(fmt::format("wave {}: rate {} is not above 0; no wait between groups", describeWave(wave),
                              wave.rate));
    for (int i = 0; i < wave.count; ++i) {
        while (EnemyIsAlive()) co_await waitNextFrame();
        if (wave.rate > 0) co_await waitSeconds(1.0 / wave.rate);
        SpawnEnemy(wave.enemy);
        if (Text* text = banner()) text->entity().setActive(false);
    }
    playSound("waveup");
    state = spawnState::waiting;
    co_await waitSeconds(0.5);
    co_await waitNextFrame();
}

void waveSpawner::SpawnEnemy(const TemplateRef& enemy) {
    playSound("bzzzz");
    if (spawnPoints.empty()) log::error("0 spawnpoints ref");
    try {
        if (enemy.empty()) throw ContentError("the wave's group template is not set");
        world().instantiate(enemy.name, entity().position(), Quat{}, &entity());
    } catch (const std::exception& e) {
        std::string list;
        for (const Wave& w : waves) list += "\n  " + describeWave(w);
        log::info(fmt::format("waveSpawner \"{}\": cannot spawn a group ({}); waves:{}", entity().name, e.what(),
                              list));
    }
}

void waveSpawner::waveComplete() {
    state = spawnState::counting;
    waveCountDown = timeBetweenWaves;
    nextWave++;
}

void waveSpawner::update() {
    if (state == spawnState::waiting) {
        if (!EnemyIsAlive()) waveComplete();
        return;
    }
    if (waveCountDown > 0) {
        waveCountDown -= float(world().time().deltaTime);
        return;
    }
    GameManager* manager = gm.get();
    if (state == spawnState::spawning) return;
    if (manager && manager->missionComplete && manager->missionComplete->activeInHierarchy()) return;
    const int waveTotal = int(waves.size());
    if (nextWave != waveTotal || EnemyIsAlive()) {
        if (state == spawnState::counting && nextWave < waveTotal)
            startRoutine(spawnWave(size_t(nextWave)), "spawnWave");
        return;
    }
    if (EnemyIsAlive()) return;
    if (manager && manager->rewardVideo && manager->rewardVideo->activeInHierarchy()) return;
    PlayerController* ship = PlayerController::current.get();
    if (ship && ship->entity().activeInHierarchy()) ship->startRoutine("ship_flyby");
    state = spawnState::waiting;
}

}  // namespace sf::game
