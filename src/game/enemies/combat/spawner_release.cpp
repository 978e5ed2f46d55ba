// The five release patterns of a spawner. Each begins with the spawner's initial wait and ends,
// once nothing is alive, by removing the spawner or handing over to the bonus count-up.
#include <fmt/format.h>

#include "game/enemies/combat/spawner.h"
#include "game/enemies/flight/enemy_move.h"
#include "platform/core/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace sf::game {

namespace {

// Game seconds, like waitSeconds, except that a wait of no time does not hold the routine up
// for a frame: a spawner whose waits are 0 releases at once.
struct SpawnWait {
    double seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(Routine::Handle h) { h.promise().wait = waitSeconds(seconds).req; }
    void await_resume() const noexcept {}
};
SpawnWait spawnWait(double seconds) { return {seconds}; }

size_t childCount(const Entity* e) { return e ? e->childCount() : 0; }

}  // namespace

Routine Spawner::spawner() {
    switch (_mStates) {
        case mState::spawner_type_2: return releaseRows();
        case mState::spawner_type_3: return releaseAtPoints();
        case mState::spawner_type_m1: return releaseSideBySide();
        case mState::spawn_quick_bonus: return releaseQuickBonus();
        case mState::spawner_type_1: break;
    }
    return releaseOneEach();
}

Entity* Spawner::release(size_t templateIndex, Vec3 at, bool ownRotation, bool offsetFromStored) {
    const TemplateRef& t = _enemies[templateIndex];
    if (t.empty()) {
        log::info(fmt::format("Spawner \"{}\": enemy template {} is not set", entity().name, templateIndex));
        return nullptr;
    }
    World& w = world();
    if (!w.content()) return nullptr;
    Entity& parent = entity();
    InstantiateOptions o;
    o.parent = &parent;
    // Placed once built, so the template's own rotation is known before its callbacks run. The
    // closure holds one pointer, so the function keeps it without taking room from the heap.
    struct Placing {
        Entity& parent;
        Vec3 at;
        bool ownRotation, offsetFromStored;
    } placing{parent, at, ownRotation, offsetFromStored};
    o.prepare = [p = &placing](Entity& e) {
        const Quat rot = p->ownRotation ? e.localRotation() : Quat{};
        Vec3 to = p->at;
        if (p->offsetFromStored) {
            const Vec3 stored = e.localPosition();
            to = {stored.x + to.x, stored.y + to.y, 0};
        }
        e.setLocalPosition(p->parent.inverseTransformPoint(to));
        e.setLocalRotation(p->parent.rotation().inverse() * rot);
    };
    return w.instantiate(t.name, o);
}

void Spawner::handOffRepeat() {
    if (spawn_count_times <= 0) return;
    --spawn_count_times;
    startRoutine("spawner");
}

Routine Spawner::releaseOneEach() {
    co_await spawnWait(initWait);
    for (int pass = 0; pass < count; ++pass) {
        for (size_t a = 0; a < _enemies.size(); ++a) {
            if (Entity* e = release(a, entity().position(), true)) {
                if (setparentnull) e->setParent(nullptr);
                e->setSiblingIndex(count + 1);
            }
            co_await spawnWait(delay);
        }
    }
    handOffRepeat();
    co_await spawnWait(initWait);
    while (EnemyIsAlive() || spawn_count_times > 0) {
        EnemyIsAlive();
        co_await waitNextFrame();
    }
    if (childCount(entity().parent()) <= 1 && GiveBonus) startRoutine("bonuss");
    else destroySelf();
}

Routine Spawner::releaseRows() {
    co_await spawnWait(initWait);
    co_await spawnWait(initWait);
    for (size_t i = 0; i < _enemies.size(); ++i) {
        for (int n = 0; n < count; ++n) {
            if (Entity* e = release(i, entity().position(), false)) e->setSiblingIndex(count + 1);
            co_await spawnWait(delay);
        }
    }
    handOffRepeat();
    co_await spawnWait(initWait);
    while (EnemyIsAlive() || spawn_count_times > 0 || entity().childCount() > 0) {
        EnemyIsAlive();
        co_await waitNextFrame();
    }
    if (childCount(entity().parent()) < 2) startRoutine("bonuss");
    else destroySelf();
}

Routine Spawner::releaseAtPoints() {
    co_await spawnWait(initWait);
    co_await spawnWait(initWait);
    initWait = 0;
    while (EnemyIsAlive()) {  // the pattern starts only on an empty field
        EnemyIsAlive();
        co_await waitNextFrame();
    }
    if (Entity* parent = entity().parent())
        if (auto* group = parent->getComponent<enemyMove>()) group->waveCount++;
    size_t k = 0;
    for (size_t a = 0; a < _enemies.size(); ++a) {
        for (int n = 0; n < count; ++n) {
            // Without spawn points (or with one gone) the spawner's own position stands in.
            Entity* point = k < _spawner.size() ? _spawner[k].get() : nullptr;
            release(a, point ? point->position() : entity().position(), false);
            co_await spawnWait(delay);
        }
        if (!_spawner.empty()) k = (k + 1) % _spawner.size();
        handOffRepeat();
        co_await spawnWait(initWait);
        while (EnemyIsAlive() || spawn_count_times > 0) {
            EnemyIsAlive();
            co_await waitNextFrame();
        }
        if (childCount(entity().parent()) > 1) {
            log::info("destroying from type1");
            destroySelf();
            co_return;
        }
        startRoutine("bonuss");
    }
}

Routine Spawner::releaseSideBySide() {
    co_await spawnWait(initWait);
    co_await spawnWait(initWait);
    for (int pass = 0; pass < count; ++pass) {
        for (size_t a = 0; a < _enemies.size(); ++a) {
            co_await spawnWait(delay * rng().range(2, 3));
            const Vec3 at = entity().position();
            release(a, {at.x + 0.25f * float(a), at.y, 0}, false);
        }
    }
    while (EnemyIsAlive()) {
        EnemyIsAlive();
        co_await waitNextFrame();
    }
    destroySelf();
}

Routine Spawner::releaseQuickBonus() {
    co_await spawnWait(initWait);
    co_await spawnWait(initWait);
    World& w = world();
    for (int pass = 0; pass < count; ++pass) {
        for (size_t a = 0; a < _enemies.size(); ++a) {
            co_await spawnWait(delay * rng().range(2, 3));
            const int j = rng().intInclusive(-1, 0);
            // Near the template's own stored position, one unit up.
            if (Entity* e = release(a, {float(j), 1, 0}, true, true)) e->setSiblingIndex(count + 1);
        }
    }
    if (spawn_count_times > 0) {
        --spawn_count_times;
        startRoutine("spawner");
        co_return;
    }
    co_await spawnWait(initWait);
    while (EnemyIsAlive() || spawn_count_times > 0) {
        EnemyIsAlive();
        co_await waitNextFrame();
    }
    if (childCount(entity().parent()) > 1) {
        destroySelf();
        co_return;
    }
    if (Entity* first = entity().child(0); first && !points.empty())
        w.instantiate(points.name, first->position(), Quat{}, nullptr);
}

}  // namespace sf::game
