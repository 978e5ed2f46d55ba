// A busy frame of the real game: classic mode under the autopilot, a full wave in formation,
// shots flying. Measures the whole frame (headless, nothing drawn) and counts heap allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "game/autopilot/autopilot.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"

namespace {
std::atomic<long> g_allocs{0};
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // the replaced pair is malloc/free
void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BusyClassicFrame(benchmark::State& st) {
    sf::log::setQuiet(true);
    sf::rng().reseed(1);
    sf::EngineConfig cfg;
    cfg.content = std::string(SF_SOURCE_DIR) + "/content";
    cfg.prefs = std::filesystem::temp_directory_path() / "sf-game-bench-prefs.json";
    std::filesystem::remove(cfg.prefs);
    sf::Engine engine(cfg);
    sf::enableAutopilot(engine.world());
    engine.world().openScene("ClassicMode");
    // Play until the first wave has flown in and settled: the formation is full.
    std::vector<sf::Entity*> alive;
    for (int f = 0; f < 60 * 30; ++f) {
        engine.frame(1.0 / 60);
        alive.clear();
        engine.world().findAllWithTag("invaders", alive);
        if (f > 60 * 8 && alive.size() >= 16) break;
    }
    long allocs = 0, frames = 0;
    for (auto _ : st) {
        long before = g_allocs.load();
        engine.frame(1.0 / 60);
        allocs += g_allocs.load() - before;
        ++frames;
    }
    alive.clear();
    engine.world().findAllWithTag("invaders", alive);
    st.counters["invaders"] = double(alive.size());
    st.counters["entities"] = double(engine.world().entityCount());
    st.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BusyClassicFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
