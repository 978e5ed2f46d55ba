// Tween driver costs: a frame of 2,000 flying enemies (a Catmull-Rom path with look-ahead plus a
// move each; kinds apart, and 200 enemies for comparison), and starting tweens once the pools are
// warm (allocations counted through a replaced global operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "../tests/platform/tween/fake_binding.h"
#include "platform/tween/tweens.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Out of line, so the compiler does not pair an inlined malloc with a delete and warn.
[[gnu::noinline]] void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace sf;

constexpr int kTargets = 2000;
const std::vector<Vec3> kDive{{1.5f, 4, 0}, {2.5f, 2, 0}, {1, 0, 0}, {-1.5f, -1, 0},
                              {-2.5f, 1, 0}, {-1, 3, 0}, {0.5f, 4.5f, 0}, {2, 3, 0}};

struct Scene {
    test::FakeBinding objects;
    std::vector<TweenTarget> ships;
    Tweens tweens;
    explicit Scene(int targets = kTargets) : tweens(objects, 2 * targets) {
        objects.objects.reserve(targets + 1);
        for (int i = 0; i < targets; ++i) ships.push_back(objects.add({(i % 40) * 0.1f - 2, (i / 40) * 0.1f, 0}));
    }
    void startPath(TweenTarget s, int i, bool lookAhead = true) {
        PathTween p = tweens.path(s, kDive, 4 + (i % 5) * 0.5f, PathType::CatmullRom, PathMode::Sidescroller2D, 10)
                          .setEase(Ease::Linear)
                          .setLoops(-1, LoopType::Yoyo);
        if (lookAhead) p.setLookAt(0.01f, {0, 0, 1}, {1, 0, 0});
    }
    void startMove(TweenTarget s, int i) {
        tweens.moveX(s, 2.5f, 0.75f + (i % 7) * 0.1f).setEase(Ease::InOutSine).setLoops(-1, LoopType::Yoyo);
    }
};

enum Kind { kPathAndMove, kPathOnly, kMoveOnly, kPathWithoutLookAheadAndMove };

// state.range(0): what each target runs (Kind); state.range(1): number of targets.
void BM_Frame(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0)), targets = static_cast<int>(state.range(1));
    Scene scene(targets);
    for (int i = 0; i < targets; ++i) {
        if (kind != kMoveOnly) scene.startPath(scene.ships[i], i, kind != kPathWithoutLookAheadAndMove);
        if (kind != kPathOnly) scene.startMove(scene.ships[i], i);
    }
    scene.tweens.update(0.01f, 0.01f);  // start them all: capture and build the paths
    const long before = gAllocations.load();
    for (auto _ : state) scene.tweens.update(1 / 60.0f, 1 / 60.0f);
    const long allocations = gAllocations.load() - before;  // before the counters below allocate
    const double perFrame = (kind == kPathOnly || kind == kMoveOnly) ? targets : 2.0 * targets;
    state.counters["tween_updates"] = perFrame;
    state.counters["per_tween"] = benchmark::Counter(perFrame * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_Frame)
    ->ArgNames({"kind", "targets"})
    ->ArgsProduct({{kPathAndMove, kPathOnly, kMoveOnly, kPathWithoutLookAheadAndMove}, {kTargets, 200}})
    ->Unit(benchmark::kMicrosecond);

// Start 2,000 path tweens and 2,000 moves, then let them go; the pools are warm after the first.
void BM_Start4000TweensWarm(benchmark::State& state) {
    Scene scene;
    auto round = [&] {
        for (int i = 0; i < kTargets; ++i) {
            scene.startPath(scene.ships[i], i);
            scene.startMove(scene.ships[i], i);
        }
        scene.tweens.update(0.01f, 0.01f);
        scene.tweens.killAll();
    };
    round();
    const long before = gAllocations.load();
    for (auto _ : state) round();
    const long allocations = gAllocations.load() - before;
    state.counters["allocs_per_round"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["per_tween"] = benchmark::Counter(2.0 * kTargets * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Start4000TweensWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
