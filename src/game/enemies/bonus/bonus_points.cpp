/*
 * Releases a wave of enemies around its own position and removes itself when the wave is over. At
 * start it picks one of the two flight paths at even odds and starts the spawner routine, which
 * reads the start position once, so the pattern does not follow a group that moves. The routine
 * places one enemy after another with short waits, then asks once a frame whether anything tagged
 * "invaders" or "rock" is left, which also counts enemies the group did not place.
 */
#include "game/enemies/bonus/bonus_points.h"

#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"

namespace sf::game {

namespace {

constexpr float kLineSpacing = 0.1f;
constexpr double kLineInterval = 0.1;
constexpr double kDiamondInterval = 0.1;
constexpr double kColumnInterval = 0.125;
constexpr float kColumnStep = 0.25f;
constexpr float kAliveThrottle = 0.1f;

}  // namespace

void bonusPoints::describe(ClassBuilder<bonusPoints>& c) {
    c.field("points", &bonusPoints::points)
        .field("powerup", &bonusPoints::powerup)
        .field("enemy", &bonusPoints::enemy)
        .field("spawnCount", &bonusPoints::spawnCount, {0, 100})
        .field("formation", &bonusPoints::formation)
        .field("waypoints_bonus0", &bonusPoints::waypoints_bonus0)
        .field("waypoints_bonus1", &bonusPoints::waypoints_bonus1)
        .field("RandomWaypointPick", &bonusPoints::RandomWaypointPick);
    c.routine("spawner", &bonusPoints::spawner);
}

// Works on its own copy, so the source path keeps its values: a point at x 2.010429 comes back at
// -2.010429 with the same y.
std::vector<Vec3> bonusPoints::mirrored(std::vector<Vec3> points) {
    for (Vec3& p : points) p.x = -p.x;
    return points;
}

void bonusPoints::onStart() {
    RandomWaypointPick = rng().range(0, 1) < 0.5f ? waypoints_bonus0 : waypoints_bonus1;
    player = world().findWithTag("Player");
    if (SceneLoader* content = world().content()) {
        const auto& all = content->folder("SpecialAttack/");
        xmlRawFile.assign(all.begin(), all.end());
    }
    xmlFileToUse = rng().intExclusive(0, int(xmlRawFile.size()));
    enemyCount = spawnCount;
    startRoutine("spawner");
}

// Only a positive answer restarts the countdown; it begins at 0, so the first call searches at
// once.
bool bonusPoints::EnemyIsAlive() {
    searchCountDown -= float(world().time().deltaTime);
    if (searchCountDown > 0) return true;
    if (!world().anyWithTag("invaders") && !world().anyWithTag("rock")) return false;
    searchCountDown = kAliveThrottle;
    return true;
}

void bonusPoints::place(Vec3 at) {
    if (enemy.empty()) return;
    Entity* e = world().instantiate(enemy.name, Vec3{at.x, at.y, 0}, Quat{}, &entity());
    if (!e) return;
    if (auto* collider = e->getComponent<Collider2D>()) collider->setEnabled(true);
}

Routine bonusPoints::spawner() {
    const Vec3 o = entity().position();
    if (formation) {
        if (rng().range(0, 1) > 0.5f) {
            // With o at (1, 3) the enemies appear at (1, 2.3), (1.5, 2.5), (0.5, 2.5) and (1,
            // 2.5), and a fifth follows at (1, 3).
            const Vec3 diamond[] = {{o.x, o.y - 0.7f, 0}, {o.x + 0.5f, o.y - 0.5f, 0}, {o.x - 0.5f, o.y - 0.5f, 0},
                                    {o.x, o.y - 0.5f, 0}};
            for (const Vec3& at : diamond) {
                place(at);
                co_await waitSeconds(kDiamondInterval);
            }
            place({o.x, o.y, 0});
        } else {
            for (int i = 0; i < 4; ++i) {
                place({o.x, o.y + kColumnStep * float(i), 0});
                if (i < 3) co_await waitSeconds(kColumnInterval);
            }
        }
    } else {
        // From x 1, three enemies stand at 1, 0.9 and 0.8; a count of 0 places none.
        for (int i = 0; i < spawnCount; ++i) {
            place({o.x - kLineSpacing * float(i), o.y, 0});
            --enemyCount;
            co_await waitSeconds(kLineInterval);
        }
    }
    co_await waitEndOfFrame();
    while (EnemyIsAlive()) co_await waitNextFrame();
    world().destroy(&entity());
}

}  // namespace sf::game
