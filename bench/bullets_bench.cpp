// Boss bullet patterns under load: N emitters firing rings and aimed fans until about the given
// number of bullets fly at once, the whole frame timed (emitters, pool and flight), with the heap
// allocations it makes; and the same number of bullets flying with no emitter, so that the
// difference is what the emitters cost per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "platform/bullets/bullet_motion.h"
#include "platform/bullets/bullet_pattern_emitter.h"
#include "platform/bullets/components.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/pool/components.h"
#include "platform/pool/pool.h"

#include "alloc_counter.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kLifetime = 2;
constexpr float kInterval = 0.1f;

// A content root holding one bare bullet: the module is timed without drawing or physics.
std::filesystem::path contentRoot() {
    static const std::filesystem::path root = [] {
        auto r = std::filesystem::temp_directory_path() / "sf-bullets-bench";
        std::filesystem::create_directories(r / "templates");
        std::ofstream(r / "templates/pellet.json")
            << R"({"name": "pellet", "tag": "enemyProjectile", "components": [{"type": "BulletMotion"}]})";
        sf::Registry& reg = sf::Registry::get();
        sf::registerPoolComponents(reg);
        sf::registerBulletComponents(reg);
        sf::log::setQuiet(true);
        return r;
    }();
    return root;
}

struct Rig {
    sf::SceneLoader content{contentRoot()};
    sf::World w;
    sf::ObjectPool pool{w};
    Rig() {
        w.setContent(&content);
        w.setService(&pool);
        sf::Entity* ship = w.createEntity("Ship");
        ship->tag = "Player";
        ship->setPosition({0.5f, -4, 0});
    }
    size_t live() {
        std::vector<sf::Entity*> all;
        w.findAllWithTag("enemyProjectile", all);
        return all.size();
    }
};

// Each emitter alternates a ring and an aimed fan, both of `perVolley` bullets every kInterval.
void addEmitters(Rig& rig, int emitters, int perVolley) {
    for (int i = 0; i < emitters; ++i) {
        sf::Entity* e = rig.w.createEntity("Boss");
        e->setPosition({float(i % 4) - 1.5f, 3 + float(i / 4) * 0.5f, 0});
        auto* em = e->addComponent<sf::BulletPatternEmitter>();
        sf::PatternStep ring;
        ring.kind = sf::PatternKind::ring;
        ring.bullet.name = "pellet";
        ring.count = perVolley;
        ring.turn = 7;
        ring.repeat = 10;
        ring.interval = kInterval;
        ring.pause = kInterval;
        ring.lifetime = kLifetime;
        ring.speed = 3;
        sf::PatternStep fan = ring;
        fan.kind = sf::PatternKind::fan;
        fan.aimAtPlayer = true;
        fan.spread = 70;
        em->steps = {ring, fan};
    }
}

// state.range(0): emitters; state.range(1): bullets flying at once, about.
void BossBulletFrame(benchmark::State& st) {
    Rig rig;
    const int emitters = int(st.range(0));
    const int perVolley = std::max(1, int(double(st.range(1)) * kInterval / kLifetime / emitters));
    addEmitters(rig, emitters, perVolley);
    for (int f = 0; f < int(3 * kLifetime / kFrame); ++f) rig.w.frame(kFrame);  // the pool is warm
    long allocs = 0, frames = 0;
    for (auto _ : st) {
        {
            CountedFrame counted(allocs);
            rig.w.frame(kFrame);
        }
        ++frames;
    }
    st.counters["emitters"] = emitters;
    st.counters["live_bullets"] = double(rig.live());
    st.counters["allocs_per_frame"] = double(allocs) / double(frames);
    writeAllocSites(("BossBulletFrame/" + std::to_string(st.range(0)) + "/" + std::to_string(st.range(1))).c_str());
}
BENCHMARK(BossBulletFrame)
    ->ArgsProduct({{1, 4, 16}, {1000}})
    ->ArgsProduct({{4}, {100, 250, 500, 2000}})
    ->Unit(benchmark::kMicrosecond);

// The bullets alone: state.range(0) launched once with no end, flying every frame.
void BulletsFlyingAlone(benchmark::State& st) {
    Rig rig;
    for (int i = 0; i < st.range(0); ++i) {
        sf::Entity* b = rig.pool.spawn("pellet", {0, 0, 0});
        const float a = float(i) * 0.37f;
        b->getComponent<sf::BulletMotion>()->launch({std::cos(a), std::sin(a)}, 3, 0, 0, 0);
    }
    rig.w.frame(kFrame);
    for (auto _ : st) rig.w.frame(kFrame);
    st.counters["live_bullets"] = double(rig.live());
}
BENCHMARK(BulletsFlyingAlone)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
