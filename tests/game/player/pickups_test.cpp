// Pick-ups and pop-ups: coins, the super power-up's flight, the double-ship pick-up, the edge
// catcher, point pop-ups and the bonus registry.
#include "ship_scene.h"

#include <map>

#include "game/flow/pref_keys.h"
#include "game/player/bonus_point_spawn_manager.h"
#include "game/player/coin.h"
#include "game/player/powerup_despawner.h"
#include "game/player/special_points_vfx.h"
#include "game/player/super_powerup.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"

namespace sf::game::ship_fixture {
namespace {

using Pickups = ShipScene;

TEST_F(Pickups, CoinsAddOneUpTo999) {
    struct Case {
        int coins, expect;
    };
    for (Case c : {Case{0, 1}, Case{998, 999}, Case{999, 999}}) {
        SCOPED_TRACE(c.coins);
        score().coinScoreCount = c.coins;
        Ref<Entity> coin = spawn("ship/coin", shipPos() + Vec3{0, 0.2f, 0});
        h.frames(3);
        EXPECT_FALSE(coin);  // removed for good: it came from no pool
        EXPECT_EQ(score().coinScoreCount, c.expect);
        EXPECT_EQ(sounds.names(), std::vector<std::string>{"coin"});
    }
}

TEST_F(Pickups, CoinsDriftTowardTheShipsColumnFarBelowIt) {
    Entity* c = spawn("ship/coin", {-1, 4, 0});
    h.frames(3);
    auto* k = c->getComponent<coin>();
    Vec3 at = c->position(), ship = shipPos();
    // The last step's pull, taken before that step moved the coin a little.
    EXPECT_NEAR(k->dir.x, ship.x - at.x, 0.01f);
    EXPECT_NEAR(k->dir.y, ship.y - 15 - at.y, 0.05f);
    Vec2 v = c->getComponent<Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, k->dir.x * k->projectileSpeed * 0.02f, 1e-5f);
    EXPECT_NEAR(v.y, k->dir.y * k->projectileSpeed * 0.02f, 1e-5f);
}

TEST_F(Pickups, SuperPowerupFliesTheCurveThenTheSweepAndIsGone) {
    Entity* e = world().createEntity("rescued");
    e->setPosition({0, 4, 0});
    auto* sp = e->addComponent<SuperPowerup>();
    const std::vector<Vec3> curve = sp->waypoints;
    Ref<Entity> ref = e;
    EXPECT_EQ(sounds.names(), std::vector<std::string>{"powerup"});

    std::vector<double> reached(curve.size(), -1);
    double curveEnd = -1, sweepStart = -1, gone = -1;
    Vec3 last = e->position();
    for (int frame = 0; frame < 60 * 12 && gone < 0; ++frame) {
        h.frames(1);
        if (!ref) {
            gone = now();
            break;
        }
        Vec3 p = ref->position();
        for (size_t i = 0; i < curve.size(); ++i)
            if (reached[i] < 0 && distance(p, curve[i]) < 0.15f) reached[i] = now();
        if (curveEnd < 0 && distance(p, curve.back()) < 1e-3f) curveEnd = now();
        if (curveEnd >= 0 && sweepStart < 0 && p.y == -2.7f) sweepStart = now();
        if (sweepStart >= 0 && !(p == last)) {
            EXPECT_NEAR(p.y, -2.7f, 1e-3f);  // the sweep runs along the ship's height, right to left
            EXPECT_LE(p.x, last.x + 1e-4f);
        }
        last = p;
    }
    for (size_t i = 0; i < curve.size(); ++i) EXPECT_GE(reached[i], 0) << "waypoint " << i;
    ASSERT_GE(curveEnd, 0);
    ASSERT_GE(sweepStart, 0);
    ASSERT_GE(gone, 0);
    EXPECT_NEAR(last.x, -5, 0.01f);  // seen a frame before the end
    // The second leg, (2.13, 4.35) -> (3.3, -2.7) -> (-5, -2.7), at 9 units per second.
    double leg = std::hypot(3.3 - 2.13, -2.7 - 4.35) + 8.3;
    EXPECT_NEAR(gone - curveEnd, leg / 9, 3.0 / 60);
}

TEST_F(Pickups, SuperPowerupDisabledMidFlightStopsForGood) {
    Entity* e = world().createEntity("rescued");
    e->setPosition({0, 4, 0});
    e->addComponent<SuperPowerup>();
    seconds(0.3);
    Vec3 stopped = e->position();
    e->setActive(false);
    h.frames(2);
    EXPECT_EQ(e->getComponent<SuperPowerup>(), nullptr);
    EXPECT_EQ(e->position(), stopped);
    e->setActive(true);
    seconds(0.5);
    EXPECT_EQ(e->position(), stopped);
    EXPECT_EQ(countOf(sounds.names(), "powerup"), 1);
}

TEST_F(Pickups, DoubleShipPickupLeavingTheScreenGoesBackToItsPool) {
    ObjectPool& pool = h.engine.pool();
    Entity* pooled = pool.spawn("ship/double_ship", {-1, 2, 0});
    Entity* loose = spawn("ship/double_ship", {1, 2, 0});
    EXPECT_EQ(countOf(sounds.names(), "player_double_ship"), 2);
    h.frames(2);
    pooled->setPosition({-10, 2, 0});
    loose->setPosition({10, 2, 0});
    h.frames(2);
    EXPECT_FALSE(pooled->activeSelf());
    EXPECT_EQ(pool.freeCount("ship/double_ship"), 1u);
    EXPECT_TRUE(loose->activeSelf());  // no pool to go back to: it stays, kinematic
    EXPECT_TRUE(loose->getComponent<Rigidbody2D>()->isKinematic());
    EXPECT_TRUE(pooled->getComponent<Rigidbody2D>()->isKinematic());
}

TEST_F(Pickups, EdgeCatcherTakesPowerupsOnly) {
    Entity* catcher = world().createEntity("catcher");
    catcher->setPosition({0, -3.5f, 0});
    catcher->addComponent<BoxCollider2D>()->size = {6, 0.5f};
    catcher->addComponent<PowerupDespawner>();
    Entity* p = spawnPooled("ship/powerup1", {-2, -3.5f, 0});
    Entity* coinE = spawnPooled("ship/coin", {2, -3.5f, 0});
    coinE->getComponent<coin>()->setEnabled(false);
    h.frames(3);
    EXPECT_FALSE(p->activeSelf());
    EXPECT_TRUE(coinE->activeSelf());
}

TEST_F(Pickups, PointPopUpAddsTheValueItCarriesWhenItAppears) {
    int before = score().scoreCount;
    int lives = gm().lives;
    Ref<Entity> pop = spawn("ship/points_popup", {0, 1, 0});
    EXPECT_EQ(score().scoreCount, before + 50);
    EXPECT_EQ(pop->getComponent<Text>()->text(), "50");
    EXPECT_EQ(sounds.names(), std::vector<std::string>{"points"});
    // A value set afterwards is only shown.
    pop->getComponent<specialPointsVFX>()->bonus_to_give = 500;
    EXPECT_EQ(score().scoreCount, before + 50);
    // Straight onto the count: crossing the extra-life score gives no life.
    score().scoreCount = 2 * score().extraLifeRewardScore - 10;
    spawn("ship/points_popup", {0, 1, 0});
    seconds(0.5);
    EXPECT_EQ(gm().lives, lives);
    seconds(0.6);  // alive for one second
    EXPECT_FALSE(pop);
}

TEST_F(Pickups, PointPopUpKeepsTheHiScoreAndItsStoredKeyUp) {
    scoreManager& sm = score();
    sm.updateScore(1000);
    ASSERT_EQ(sm.hiScoreCount, sm.scoreCount);
    spawn("ship/points_popup", {0, 1, 0});
    EXPECT_EQ(sm.hiScoreCount, sm.scoreCount);
    EXPECT_EQ(h.engine.prefs().getInt(prefkey::HiScore), sm.scoreCount);
    if (sm.hiScoreText) {
        EXPECT_EQ(sm.hiScoreText->text(), std::to_string(sm.scoreCount));
    }
}

// Kills take pop-ups from the pool: one that comes back carries its template's value again, not
// the one a kill last put on it.
TEST_F(Pickups, PooledPointPopUpComesBackWithItsOwnValue) {
    ObjectPool& pool = h.engine.pool();
    Entity* pop = pool.spawn("ship/points_popup", {0, 1, 0});
    pop->getComponent<specialPointsVFX>()->bonus_to_give = 500;
    seconds(1.1);  // alive for one second, then back in the pool
    ASSERT_FALSE(pop->activeSelf());
    int before = score().scoreCount;
    EXPECT_EQ(pool.spawn("ship/points_popup", {0, 1, 0}), pop);
    EXPECT_EQ(score().scoreCount, before + 50);
    EXPECT_EQ(pop->getComponent<Text>()->text(), "50");
}

TEST_F(Pickups, SpawnBonusNeverPicksTheLastEntry) {
    auto* reg = bonusPointSpawnManager::current.get();
    ASSERT_NE(reg, nullptr);
    Entity* at = world().createEntity("at");
    at->setPosition({1, 2, 0});
    std::map<std::string, int> seen;
    for (int i = 0; i < 200; ++i) {
        reg->spawnBonus(*at);
        for (Entity* e : world().topLevel())
            if (e->name.rfind("bonus_", 0) == 0 && !e->isDestroying()) {
                ++seen[e->name];
                EXPECT_EQ(e->position(), at->position());
                world().destroy(e);
            }
        h.frames(1);
    }
    EXPECT_EQ(seen.count("bonus_c"), 0u);
    EXPECT_GT(seen["bonus_a"], 50);
    EXPECT_GT(seen["bonus_b"], 50);

    reg->bonusPointGo = {reg->bonusPointGo[2]};
    reg->spawnBonus(*at);  // a single entry is the one drawn
    EXPECT_NE(world().find("bonus_c"), nullptr);
    reg->bonusPointGo.clear();
    reg->spawnBonus(*at);  // and none draws nothing
}

}  // namespace
}  // namespace sf::game::ship_fixture
