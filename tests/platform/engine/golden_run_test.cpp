// A seeded headless run of a small scene (bodies in flight, trigger contacts that turn them,
// looping tweens, routines drawing random numbers) hashes what it shows every frame into one
// value. An engine change that alters any result, however slightly, changes the value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "harness.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/engine/tweening.h"
#include "platform/physics/rigidbody2d.h"

using namespace sf;

namespace {

// Flies at its velocity inside the field, turns a quarter on each contact and a little at
// random moments, and counts its contacts.
class Drifter : public Component {
    SF_COMPONENT(Drifter)
public:
    Vec2 velocity;
    int enters = 0, exits = 0;
    static void describe(ClassBuilder<Drifter>& c) { c.field("velocity", &Drifter::velocity); }
    void onStart() override {
        fly();
        startRoutine(wander());
    }
    void fixedUpdate() override {
        const Vec3 at = entity().position();
        if ((at.x > kEdge && velocity.x > 0) || (at.x < -kEdge && velocity.x < 0)) velocity.x = -velocity.x;
        if ((at.y > kEdge && velocity.y > 0) || (at.y < -kEdge && velocity.y < 0)) velocity.y = -velocity.y;
        fly();
    }
    void onTriggerEnter(Component&) override {
        ++enters;
        velocity = {-velocity.y, velocity.x};
        fly();
    }
    void onTriggerExit(Component&) override { ++exits; }

private:
    static constexpr float kEdge = 3;
    void fly() { entity().getComponent<Rigidbody2D>()->setVelocity(velocity); }
    Routine wander() {
        for (;;) {
            co_await waitSeconds(rng().range(0.3f, 0.8f));
            const float turn = rng().range(-0.5f, 0.5f);
            const float c = std::cos(turn), s = std::sin(turn);
            velocity = {c * velocity.x - s * velocity.y, s * velocity.x + c * velocity.y};
            fly();
        }
    }
};

// Sways sideways, breathes and glows on looping tweens, and counts its beats in a routine.
class Pulser : public Component {
    SF_COMPONENT(Pulser)
public:
    float reach = 1, period = 1;
    float glow = 0;
    int beats = 0;
    static void describe(ClassBuilder<Pulser>& c) { c.field("reach", &Pulser::reach).field("period", &Pulser::period); }
    void onStart() override {
        const TweenTarget me = target(entity());
        tweens().moveLocal(me, entity().localPosition() + Vec3{reach, 0, 0}, period).setLoops(-1, LoopType::Yoyo).setEase(Ease::InOutSine);
        tweens().scaleTo(me, {1.5f, 0.75f, 1}, period * 0.6f).setLoops(-1, LoopType::Yoyo);
        tweens().rotate(me, {0, 0, 90}, period * 1.7f).setLoops(-1, LoopType::Incremental).setEase(Ease::Linear);
        tweens().tweenFloat(&glow, 1, period * 0.35f).setLoops(-1, LoopType::Yoyo).linkTo(me);
        startRoutine(beat());
    }

private:
    Routine beat() {
        for (;;) {
            co_await waitSeconds(period * 0.5);
            ++beats;
        }
    }
};

// FNV-1a over values rounded to 1e-4: the last bits of a float may differ between compilers and
// optimisation levels, the fourth decimal does not.
class StateHash {
public:
    void add(double v) { addWhole(std::llround(v * 1e4)); }
    void addWhole(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= uint64_t(v >> (8 * i)) & 0xff;
            h_ *= 0x100000001b3ull;
        }
    }
    void add(const Entity& e) {
        const Vec3 p = e.position(), s = e.lossyScale();
        const Quat r = e.rotation();
        for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z}) add(v);
        if (const auto* d = e.getComponent<Drifter>()) {
            addWhole(d->enters);
            addWhole(d->exits);
        }
        if (const auto* u = e.getComponent<Pulser>()) {
            add(u->glow);
            addWhole(u->beats);
        }
        for (const Entity* c : e.children()) add(*c);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

struct RunFacts {
    uint64_t hash = 0;
    int enters = 0, exits = 0, beats = 0;
    float glowLow = 1, glowHigh = 0, gateLow = 1e9f, gateHigh = -1e9f;
};

RunFacts goldenRun(int frames) {
    Registry::get().add<Drifter>("Drifter");  // a repeat is harmless
    Registry::get().add<Pulser>("Pulser");
    rng().reseed(2024);
    test::Harness h{std::string(SF_SOURCE_DIR) + "/tests/platform/engine/fixtures/content"};
    h.open("Golden");
    StateHash hash;
    RunFacts run;
    Entity* gate = h.world().find("Gate");
    for (int i = 0; i < frames; ++i) {
        h.frames(1);
        for (const Entity* e : h.world().topLevel()) hash.add(*e);
        const float glow = gate->getComponent<Pulser>()->glow;
        run.glowLow = std::min(run.glowLow, glow);
        run.glowHigh = std::max(run.glowHigh, glow);
        run.gateLow = std::min(run.gateLow, gate->position().x);
        run.gateHigh = std::max(run.gateHigh, gate->position().x);
    }
    std::vector<Drifter*> drifters;
    h.world().findObjectsOfType(drifters);
    for (const Drifter* d : drifters) {
        run.enters += d->enters;
        run.exits += d->exits;
    }
    std::vector<Pulser*> pulsers;
    h.world().findObjectsOfType(pulsers);
    for (const Pulser* p : pulsers) run.beats += p->beats;
    run.hash = hash.value();
    return run;
}

// When an engine change alters results on purpose (a new step order, another integration, a
// different ease), check that the change is meant, run this test and paste the value it prints
// as the new golden value, saying why in the commit.
constexpr uint64_t kGolden = 0xc32d47305416f465ull;

TEST(GoldenRun, SeededSceneHashesToTheKeptValue) {
    const RunFacts run = goldenRun(600);
    EXPECT_EQ(run.hash, kGolden) << "the run now hashes to 0x" << std::hex << run.hash;
}

// A hash of a scene that stands still would pin nothing: the run sees contacts begin and end,
// tweens sweep their range, routines keep time.
TEST(GoldenRun, TheSceneExercisesWhatItHashes) {
    const RunFacts run = goldenRun(600);
    EXPECT_GE(run.enters, 10);
    EXPECT_GE(run.exits, run.enters - 8);
    EXPECT_EQ(run.beats, 15 + 28);  // ten seconds at beats of 0.65 s and of 0.35 s
    EXPECT_LT(run.glowLow, 0.05f);
    EXPECT_GT(run.glowHigh, 0.95f);
    EXPECT_NEAR(run.gateLow, -1, 0.01f);
    EXPECT_NEAR(run.gateHigh, 1.5f, 0.01f);
}

// The value depends on the run, not on anything left over from an earlier one in the process.
TEST(GoldenRun, TwoRunsInOneProcessAgree) {
    EXPECT_EQ(goldenRun(120).hash, goldenRun(120).hash);
}

}  // namespace
