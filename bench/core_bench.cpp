// Core costs: update calls, routine resumes, instantiating and destroying a template.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace sf;

namespace {

// At the default speed of 90, a 1/60 s frame adds 1.5 to the angle.
class Spinner : public Component {
    SF_COMPONENT(Spinner)
public:
    float angle = 0, speed = 90;
    static void describe(ClassBuilder<Spinner>& c) { c.field("angle", &Spinner::angle).field("speed", &Spinner::speed); }
    void update() override { angle += speed * float(world().time().deltaTime); }
};
class Waiter : public Component {
    SF_COMPONENT(Waiter)
public:
    int resumes = 0;
    static void describe(ClassBuilder<Waiter>&) {}
    // Never finishes: each resume counts once and suspends until the next frame, so the number of
    // waiting routines stays constant throughout a run.
    Routine loop() {
        for (;;) {
            ++resumes;
            co_await waitNextFrame();
        }
    }
};

// Every benchmark calls this first, and the library may run a benchmark function several times, so
// the same names are added repeatedly in one process.
void registerProbes() {
    Registry::get().add<Spinner>("Spinner");
    Registry::get().add<Waiter>("Waiter");
}

void UpdateTenThousandComponents(benchmark::State& st) {
    registerProbes();
    World w;
    for (int i = 0; i < 10000; ++i) w.createEntity("e")->addComponent<Spinner>();
    // One untimed frame keeps first-frame work out of the measurement.
    w.frame(1.0 / 60);
    for (auto _ : st) w.frame(1.0 / 60);
    st.SetItemsProcessed(st.iterations() * 10000);  // items = update calls (plus late/fixed passes)
}
BENCHMARK(UpdateTenThousandComponents);

void ResumeWaitingRoutines(benchmark::State& st) {
    registerProbes();
    World w;
    const int n = 1000;
    for (int i = 0; i < n; ++i) {
        auto* c = w.createEntity("r")->addComponent<Waiter>();
        c->startRoutine(c->loop());
    }
    for (auto _ : st) w.frame(1.0 / 60);
    // Each routine suspends once per frame, so one iteration counts as n resumes.
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(ResumeWaitingRoutines);

// Writes one root with 39 children, 40 entities in all, ten to a row: i = 38 lands at x 4, y 1.5.
// The stream closes on return, so the file is complete before the caller loads it.
std::filesystem::path makeTemplateDir() {
    auto dir = std::filesystem::temp_directory_path() / "sf-core-bench";
    std::filesystem::create_directories(dir / "templates");
    std::ofstream f(dir / "templates" / "formation.json");
    f << R"({"name": "Formation", "children": [)";
    for (int i = 0; i < 39; ++i)
        f << (i ? "," : "") << R"({"name": "Spot", "position": [)" << (i % 10) * 0.5 << "," << (i / 10) * 0.5
          << R"(, 0], "components": [{"type": "Spinner", "speed": 45}]})";
    f << "]}";
    return dir;
}

void InstantiateAndDestroyFortyEntityTemplate(benchmark::State& st) {
    registerProbes();
    log::setQuiet(true);
    // Declared before the world, which receives a pointer to it: locals are destroyed in reverse
    // order, so the loader outlives the world.
    SceneLoader content(makeTemplateDir());
    World w;
    w.setContent(&content);
    content.templateDesc("formation");  // read and checked once, as in the game
    for (auto _ : st) {
        Entity* e = w.instantiate("formation", {0, 0, 0}, {});
        w.destroy(e);
        // This frame is timed too, so the result covers a full create, destroy and frame cycle.
        w.frame(1.0 / 60);
    }
    st.SetItemsProcessed(st.iterations() * 40);
}
BENCHMARK(InstantiateAndDestroyFortyEntityTemplate);

}  // namespace
