// Cost of one fixed step of the trigger world with a moving swarm. Budget: 300 moving colliders
// in at most 0.05 ms per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/trigger_world.h"

namespace {

using sf::BodyId;
using sf::TriggerWorld;
using sf::Vec2;

constexpr float kStep = 0.02f;

class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    float uniform(float lo, float hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state_ >> 8) / float(1u << 24);
    }

private:
    uint32_t state_;
};

// A portrait field (3:5) with `perArea` colliders per square unit, half shot-sized boxes, half
// enemy-sized circles, all triggers, flying in random directions at up to 11 units/s. At five
// per unit (300 filling a 6 x 10 play area) it is a stress case, denser than any wave.
struct Swarm {
    TriggerWorld world;
    std::vector<BodyId> bodies;
    std::vector<Vec2> velocities;

    Swarm(int count, int moving, float perArea) {
        float area = float(count) / perArea;
        Vec2 half{std::sqrt(area * 0.6f) * 0.5f, std::sqrt(area / 0.6f) * 0.5f};
        Random rng(7);
        for (int i = 0; i < count; ++i) {
            Vec2 pos{rng.uniform(-half.x, half.x), rng.uniform(-half.y, half.y)};
            BodyId b = world.createBody(sf::BodyType::Kinematic, pos, rng.uniform(0, 360), i);
            if (i % 2)
                world.addCircle(b, rng.uniform(0.1f, 0.25f), {}, true, i);
            else
                world.addBox(b, {rng.uniform(0.05f, 0.3f), rng.uniform(0.2f, 0.4f)}, {}, 0, true,
                             i);
            bodies.push_back(b);
            Vec2 v = i < moving ? Vec2{rng.uniform(-8, 8), rng.uniform(-8, 8)} : Vec2{};
            velocities.push_back(v);
            world.setVelocity(b, v);
        }
    }

    // Turning everyone round now and then keeps the swarm inside its field without reading
    // positions back every step.
    void turnAround() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            velocities[i] = -velocities[i];
            world.setVelocity(bodies[i], velocities[i]);
        }
    }
};

void report(benchmark::State& state, int64_t events, int64_t touching) {
    state.counters["events/step"] =
        benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
    state.counters["touching"] = double(touching);
}

// Bodies moved by their velocity, as shots and pick-ups are.
void BM_MovingTriggers(benchmark::State& state) {
    int count = int(state.range(0)), moving = int(state.range(1));
    Swarm swarm(count, moving, float(state.range(2)));
    std::vector<sf::ContactEvent> events;
    int64_t total = 0, touching = 0, steps = 0;
    for (auto _ : state) {
        if (++steps % 50 == 0) swarm.turnAround();
        swarm.world.step(kStep);
        swarm.world.drainEvents(events);
        total += int64_t(events.size());
        for (const auto& e : events) touching += e.type == sf::ContactEvent::Type::Enter ? 1 : -1;
    }
    report(state, total, touching);
}
BENCHMARK(BM_MovingTriggers)
    ->Args({300, 300, 5})
    ->Args({300, 300, 1})
    ->Args({2000, 2000, 5})
    ->Args({2000, 300, 5})
    ->ArgNames({"colliders", "moving", "perArea"})
    ->Unit(benchmark::kMicrosecond);

// Every body teleported each step, as the frame loop does when it pushes tweened entity
// transforms; the calls are part of the cost.
void BM_PushedTransforms(benchmark::State& state) {
    int count = int(state.range(0));
    Swarm swarm(count, 0, 5);
    std::vector<Vec2> positions(swarm.bodies.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = *swarm.world.bodyPosition(swarm.bodies[i]);
    Random rng(11);
    std::vector<Vec2> velocities(positions.size());
    for (Vec2& v : velocities) v = {rng.uniform(-4, 4), rng.uniform(-4, 4)};
    std::vector<sf::ContactEvent> events;
    int64_t total = 0, touching = 0, steps = 0;
    for (auto _ : state) {
        if (++steps % 50 == 0)
            for (Vec2& v : velocities) v = -v;
        for (size_t i = 0; i < positions.size(); ++i) {
            positions[i] += velocities[i] * kStep;
            swarm.world.setTransform(swarm.bodies[i], positions[i], 0);
        }
        swarm.world.step(kStep);
        swarm.world.drainEvents(events);
        total += int64_t(events.size());
        for (const auto& e : events) touching += e.type == sf::ContactEvent::Type::Enter ? 1 : -1;
    }
    report(state, total, touching);
}
BENCHMARK(BM_PushedTransforms)
    ->Arg(300)
    ->Arg(2000)
    ->ArgName("colliders")
    ->Unit(benchmark::kMicrosecond);

// A busy wave as the game plays it: 60 enemies marching in formation, a ship's 3-shot volleys
// flying up at 12 units/s, and a boss spraying rings of 12 bullets at 4 units/s; shots and
// bullets are pooled bodies respawned by teleport. About 300 colliders move at any time.
void BM_Wave(benchmark::State& state) {
    TriggerWorld world;
    std::vector<BodyId> enemies;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 10; ++col) {
            BodyId b = world.createBody(sf::BodyType::Kinematic,
                                        {(col - 4.5f) * 0.55f, 0.5f + row * 0.55f}, 0, 0);
            world.addCircle(b, 0.22f, {}, true, 0);
            world.setVelocity(b, {1, 0});
            enemies.push_back(b);
        }
    auto pool = [&world](int n, bool box) {
        std::vector<BodyId> bodies;
        for (int i = 0; i < n; ++i) {
            BodyId b = world.createBody(sf::BodyType::Kinematic, {0, -100 - i * 1.0f}, 0, 0);
            if (box)
                world.addBox(b, {0.08f, 0.3f}, {}, 0, true, 0);
            else
                world.addCircle(b, 0.08f, {}, true, 0);
            bodies.push_back(b);
        }
        return bodies;
    };
    std::vector<BodyId> shots = pool(40, true), bullets = pool(240, false);
    size_t nextShot = 0, nextBullet = 0;
    std::vector<sf::ContactEvent> events;
    int64_t total = 0, touching = 0, steps = 0;
    float march = 1;
    for (auto _ : state) {
        ++steps;
        if (steps % 50 == 0) {
            march = -march;
            for (BodyId e : enemies) world.setVelocity(e, {march, 0});
        }
        if (steps % 3 == 0) {
            float shipX = 2.5f * std::sin(float(steps) * kStep);
            for (float dx : {-0.25f, 0.0f, 0.25f}) {
                BodyId s = shots[nextShot++ % shots.size()];
                world.setTransform(s, {shipX + dx, -4}, 0);
                world.setVelocity(s, {0, 12});
            }
        }
        if (steps % 5 == 0) {
            for (int k = 0; k < 12; ++k) {
                float a = float(k) * sf::kPi / 6 + float(steps) * 0.1f;
                Vec2 dir{std::cos(a), std::sin(a)};
                BodyId b = bullets[nextBullet++ % bullets.size()];
                world.setTransform(b, Vec2{0, 4.5f} + dir * 0.4f, 0);
                world.setVelocity(b, dir * 4);
            }
        }
        world.step(kStep);
        world.drainEvents(events);
        total += int64_t(events.size());
        for (const auto& e : events) touching += e.type == sf::ContactEvent::Type::Enter ? 1 : -1;
    }
    report(state, total, touching);
}
BENCHMARK(BM_Wave)->Unit(benchmark::kMicrosecond);

}  // namespace
