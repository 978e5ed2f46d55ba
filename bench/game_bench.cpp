// The real game under load: a busy classic-mode frame (autopilot, a full wave in formation, shots
// flying), headless and drawn, with the heap allocations it makes; the formation attacking; and
// the frame's cost against the number of enemies at constant density (bench/scaling-slope fits
// the log-log slope); and a boss stage against the number of bullets in flight.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "game/autopilot/autopilot.h"
#include "game/bosses/boss_health.h"
#include "game/components.h"
#include "game/enemies/combat/enemie_damage.h"
#include "game/enemies/flight/move_attack.h"
#include "game/enemies/flight/move_to_start.h"
#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"
#include "platform/bullets/bullet_motion.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "platform/render/main_camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "services/components.h"

#include "alloc_counter.h"

namespace {

// The game's classes and the probes below, before the first engine loads content.
void registerClasses();

sf::EngineConfig config() {
    sf::EngineConfig cfg;
    cfg.content = std::string(SF_SOURCE_DIR) + "/content";
    cfg.prefs = std::filesystem::temp_directory_path() / "sf-game-bench-prefs.json";
    std::filesystem::remove(cfg.prefs);
    return cfg;
}

// state.range(0): 1 to draw every frame (as a window does), 0 to draw nothing (headless).
void BusyClassicFrame(benchmark::State& st) {
    registerClasses();
    sf::log::setQuiet(true);
    sf::rng().reseed(1);
    sf::Engine engine(config());
    engine.renderSystem().setDrawEveryFrame(st.range(0) != 0);
    sf::game::enableAutopilot(engine.world());
    engine.world().openScene("ClassicMode");
    // Play until the first wave has flown in and settled: the formation is full.
    std::vector<sf::Entity*> alive;
    for (int f = 0; f < 60 * 30; ++f) {
        engine.frame(1.0 / 60);
        alive.clear();
        engine.world().findAllWithTag("invaders", alive);
        // The autopilot would clear the wave, and the timed frames would see an empty field:
        // nobody dies.
        for (sf::Entity* e : alive)
            if (auto* hp = e->getComponent<sf::game::enemieDamage>()) hp->enemyCurrentHP = 1e9f;
        if (f > 60 * 8 && alive.size() >= 16) break;
    }
    long allocs = 0, frames = 0;
    for (auto _ : st) {
        {
            CountedFrame counted(allocs);
            engine.frame(1.0 / 60);
        }
        ++frames;
    }
    alive.clear();
    engine.world().findAllWithTag("invaders", alive);
    st.counters["invaders"] = double(alive.size());
    st.counters["entities"] = double(engine.world().entityCount());
    st.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
    writeAllocSites(("BusyClassicFrame/" + std::to_string(st.range(0))).c_str());
}
BENCHMARK(BusyClassicFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Steady play after the warm-up, over many waves: kills, explosions, pop-ups, new waves.
void SteadyPlayAllocations(benchmark::State& st) {
    registerClasses();
    sf::log::setQuiet(true);
    sf::rng().reseed(2);
    sf::Engine engine(config());
    engine.renderSystem().setDrawEveryFrame(st.range(0) != 0);
    sf::game::enableAutopilot(engine.world());
    engine.world().openScene("ClassicMode");
    for (int f = 0; f < 60 * 20; ++f) engine.frame(1.0 / 60);
    long allocs = 0, frames = 0, framesWithAllocs = 0;
    for (auto _ : st) {
        long n = 0;
        {
            CountedFrame counted(n);
            engine.frame(1.0 / 60);
        }
        allocs += n;
        framesWithAllocs += n > 0;
        ++frames;
    }
    st.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
    st.counters["frames_allocating"] = double(framesWithAllocs);
    writeAllocSites(("SteadyPlayAllocations/" + std::to_string(st.range(0))).c_str());
}
BENCHMARK(SteadyPlayAllocations)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

// Keeps an enemy drifting on a small circle, so bodies, bounds and visibility change each frame.
// It hears contacts, as an enemy's damage does, so the physics look for its pairs as in play.
class BenchDrift : public sf::Component {
    SF_COMPONENT(BenchDrift)
public:
    sf::Vec3 home;
    float phase = 0;
    static void describe(sf::ClassBuilder<BenchDrift>&) {}
    void update() override {
        float t = float(world().time().time) + phase;
        entity().setPosition(home + sf::Vec3{0.3f * std::cos(t), 0.3f * std::sin(t), 0});
    }
    void onTriggerEnter(sf::Component&) override {}
};

void registerClasses() {
    sf::Registry& r = sf::Registry::get();
    sf::registerServicesComponents(r);
    sf::game::registerGameComponents(r);
    r.add<BenchDrift>("BenchDrift");
}

// N enemies (sprite, animation-free renderer, kinematic body, trigger box) on a grid of constant
// spacing centred on the view: the area grows with N, so ever more of them lie off screen.
void EnemyScaling(benchmark::State& st) {
    registerClasses();
    sf::log::setQuiet(true);
    sf::rng().reseed(3);
    sf::Engine engine(config());
    sf::World& w = engine.world();
    sf::Entity* cam = w.createEntity("Main Camera");
    cam->setPosition({0, 1.125f, -10});
    cam->addComponent<sf::MainCamera>();
    const int n = int(st.range(0));
    const int side = int(std::ceil(std::sqrt(double(n))));
    const float spacing = 1.6f;  // wider than a box plus two drifts: no contacts
    for (int i = 0; i < n; ++i) {
        sf::Entity* e = w.createEntity("enemy");
        e->tag = "invaders";
        sf::Vec3 at{(float(i % side) - side / 2.0f) * spacing, (float(i / side) - side / 2.0f) * spacing + 1.125f, 0};
        e->setPosition(at);
        auto* sr = e->addComponent<sf::SpriteRenderer>();
        sr->sprite.name = "enemies/e1:idle";
        e->addComponent<sf::Rigidbody2D>();
        auto* box = e->addComponent<sf::BoxCollider2D>();
        box->size = {0.6f, 0.55f};
        auto* d = e->addComponent<BenchDrift>();
        d->home = at;
        d->phase = float(i) * 0.37f;
    }
    for (int f = 0; f < 30; ++f) engine.frame(1.0 / 60);
    for (auto _ : st) engine.frame(1.0 / 60);
    st.counters["us_per_entity"] = benchmark::Counter(double(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
}
BENCHMARK(EnemyScaling)->ArgName("n")->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The full formation attacking: a 40-enemy group settled, 8 of them diving at any time,
// 150 enemy shots and 60 player shots in the air. The enemies cannot die and the ship cannot be
// reached, so the load holds; the top-ups between frames are not timed.
struct AttackLoad {
    sf::World& w;
    std::vector<sf::Entity*> scratch;
    int count(const char* tag) {
        scratch.clear();
        w.findAllWithTag(tag, scratch);
        return int(scratch.size());
    }
    void topUp() {
        // The ship waits below the playfield, where nothing reaches it, and shots still aim at it.
        if (sf::game::PlayerController* ship = sf::game::PlayerController::current.get()) ship->entity().setPosition({0, -30, 0});
        sf::ObjectPool& pool = *w.service<sf::ObjectPool>();
        scratch.clear();
        w.findAllWithTag("invaders", scratch);
        int diving = 0;
        for (sf::Entity* e : scratch)
            if (auto* hp = e->getComponent<sf::game::enemieDamage>()) hp->enemyCurrentHP = 1e9f;
        for (sf::Entity* e : scratch)
            if (auto* d = e->getComponent<sf::game::MoveAttack>(); d && d->enabled()) ++diving;
        for (sf::Entity* e : scratch) {
            if (diving >= 8) break;
            auto* home = e->getComponent<sf::game::MoveToStart>();
            auto* dive = e->getComponent<sf::game::MoveAttack>();
            if (!home || !dive || !home->enabled() || !home->candive) continue;
            home->setEnabled(false);
            dive->setEnabled(true);
            ++diving;
        }
        for (int n = count("enemyProjectile"); n < 150; ++n)
            pool.spawn("shots/enemy_shot", {sf::rng().range(-2.4f, 2.4f), sf::rng().range(4, 8), 0});
        for (int n = count("projectile"); n < 60; ++n)
            pool.spawn("shots/laser_single", {sf::rng().range(-2.4f, 2.4f), sf::rng().range(-2, 4), 0})->name = "l1";
    }
};

// The shipped content on a fresh preference file, every random draw from seed 1.
sf::EngineConfig seededEngine(const char* prefsName) {
    registerClasses();
    sf::log::setQuiet(true);
    sf::rng().reseed(1);
    sf::EngineConfig cfg;
    cfg.content = std::string(SF_SOURCE_DIR) + "/content";
    cfg.prefs = std::filesystem::temp_directory_path() / prefsName;
    std::filesystem::remove(cfg.prefs);
    return cfg;
}

void BusyAttackFrame(benchmark::State& st) {
    sf::Engine engine(seededEngine("sf-attack-bench-prefs.json"));
    sf::World& w = engine.world();
    sf::game::enableAutopilot(w);
    w.openScene("ClassicMode");
    auto& levels = sf::game::GameManager::current->levels;
    levels[0] = levels[8];  // classic mode starts at the first template; this one opens with 40 enemies
    AttackLoad load{w, {}};
    for (int f = 0; f < 60 * 12; ++f) {  // the group flies in and settles; nothing dies meanwhile
        if (sf::game::PlayerController* ship = sf::game::PlayerController::current.get()) ship->entity().setPosition({0, -30, 0});
        engine.frame(1.0 / 60);
    }
    for (int f = 0; f < 600; ++f) {  // warm: pools, tweens and routine frames at their peak
        load.topUp();
        engine.frame(1.0 / 60);
    }
    long allocs = 0, frames = 0;
    for (auto _ : st) {
        st.PauseTiming();
        load.topUp();
        st.ResumeTiming();
        {
            CountedFrame counted(allocs);
            engine.frame(1.0 / 60);
        }
        ++frames;
    }
    st.counters["invaders"] = load.count("invaders");
    st.counters["enemy_shots"] = load.count("enemyProjectile");
    st.counters["player_shots"] = load.count("projectile");
    st.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
    writeAllocSites("BusyAttackFrame");
}
BENCHMARK(BusyAttackFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// A boss stage under load: the perched boss with its formation escort, its emitters and gun
// firing, and `n` pattern bullets topped up before each frame, with sixty player shots.
void BusyBossFrame(benchmark::State& st) {
    sf::Engine engine(seededEngine("sf-boss-bench-prefs.json"));
    sf::World& w = engine.world();
    sf::game::enableAutopilot(w);
    w.openScene("BossMode");
    auto& levels = sf::game::GameManager::current->levels;
    for (auto& l : levels)
        if (l.name == "levels/boss_3") levels[0] = l;
    AttackLoad load{w, {}};
    sf::ObjectPool& pool = *w.service<sf::ObjectPool>();
    const int bullets = int(st.range(0));
    // The top-ups take their bullets from room of their own: the pool the boss's guns warmed is
    // left to them, as in play.
    pool.preCreate("bullets/boss_pellet", bullets + 64);
    auto topUp = [&] {
        std::vector<sf::Entity*> all;
        w.findAllWithTag("invaders", all);
        for (sf::Entity* e : all) {
            if (auto* hp = e->getComponent<sf::game::bossHealth>()) hp->enemyCurrentHP = 1e9f;
            if (auto* hp = e->getComponent<sf::game::enemieDamage>()) hp->enemyCurrentHP = 1e9f;
        }
        for (int n = load.count("enemyProjectile"); n < bullets; ++n) {
            sf::Entity* b = pool.spawn("bullets/boss_pellet", {sf::rng().range(-2.6f, 2.6f), sf::rng().range(-3.5f, 5.5f), 0});
            if (auto* m = b->getComponent<sf::BulletMotion>()) m->launch({0, -1}, 0.05f, 0, 0, 0);
        }
        for (int n = load.count("projectile"); n < 60; ++n)
            pool.spawn("shots/laser_single", {sf::rng().range(-2.4f, 2.4f), sf::rng().range(-2, 4), 0})->name = "l1";
    };
    for (int f = 0; f < 60 * 12; ++f) {  // the escort settles and the boss takes its perch
        if (sf::game::PlayerController* ship = sf::game::PlayerController::current.get()) ship->entity().setPosition({0, -30, 0});
        topUp();
        engine.frame(1.0 / 60);
    }
    long allocs = 0, frames = 0;
    for (auto _ : st) {
        st.PauseTiming();
        topUp();
        st.ResumeTiming();
        {
            CountedFrame counted(allocs);
            engine.frame(1.0 / 60);
        }
        ++frames;
    }
    st.counters["invaders"] = load.count("invaders");
    st.counters["bullets"] = load.count("enemyProjectile");
    st.counters["player_shots"] = load.count("projectile");
    st.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
    writeAllocSites(("BusyBossFrame/" + std::to_string(st.range(0))).c_str());
}
BENCHMARK(BusyBossFrame)->ArgName("bullets")->Arg(100)->Arg(300)->Arg(600)->Arg(1000)->Arg(2000)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
