// Shots: they leave through the top and the bottom of the play area, "enemy" shots keep the
// direction taken at their first frame, and an explosion marks where a shot stops being drawn.
#include "ship_scene.h"

#include "game/player/projectile_controller.h"

namespace sf::game::ship_fixture {
namespace {

using Shots = ShipScene;

TEST_F(Shots, LeaveThroughTheTopAndTheBottom) {
    ObjectPool& pool = h.engine.pool();
    size_t freeBefore = pool.freeCount("ship/shot");

    Entity* up = spawnPooled("ship/shot", {0, 5.7f, 0});
    up->name = "l1";
    ASSERT_EQ(world().find("boom"), nullptr);
    int frames = 0;
    while (up->activeSelf() && frames < 30) {
        h.frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 10);  // 0.2 units per step at 10 units per second
    EXPECT_EQ(pool.freeCount("ship/shot"), freeBefore + 1);
    // It went on past 5.75 until it was seen leaving the top of the view (6.0), and the
    // explosion marks that place.
    Entity* boom = world().find("boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_GT(boom->position().y, 6.0f);
    world().destroy(boom);

    Entity* down = pool.spawn("ship/shot", {0, -7.9f, 0}, Quat::euler({0, 0, 180}));
    h.frames(5);
    EXPECT_FALSE(down->activeSelf());
    EXPECT_LT(down->position().y, -8);
    EXPECT_EQ(pool.freeCount("ship/shot"), freeBefore + 1);  // the same pooled shot, re-used and returned

    Entity* stray = spawn("ship/shot", {0, 5.7f, 0});  // not from the pool: removed for good
    Ref<Entity> strayRef = stray;
    h.frames(10);
    EXPECT_FALSE(strayRef);
}

TEST_F(Shots, FlyAlongTheirOwnUpDirection) {
    Entity* s = h.engine.pool().spawn("ship/shot", {0, 0, 0}, Quat::euler({0, 0, 90}));
    h.frames(3);
    Vec2 v = s->getComponent<Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, -10, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
}

TEST_F(Shots, EnemyShotsKeepTheDirectionOfTheirFirstFrame) {
    struct Case {
        float y;
        bool aimed;
    };
    for (Case c : {Case{4.0f, true}, Case{3.25f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.y);
        Entity* s = spawn("ship/enemy_shot", {0.5f, c.y, 0});
        auto* pc = s->getComponent<ProjectileController>();
        pc->player = &shipEntity();
        h.frames(2);
        Vec3 ship = shipPos();
        Vec2 want = c.aimed ? Vec2{-(ship.x + 1500) - 0.5f, ship.y - c.y} : Vec2{0, 0};
        EXPECT_NEAR(pc->dir.x, want.x, 1e-3f);
        EXPECT_NEAR(pc->dir.y, want.y, 1e-3f);
        h.frames(2);
        Vec2 v = s->getComponent<Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, want.x * pc->projectileSpeed * 0.02f, 1e-3f);
        EXPECT_NEAR(v.y, want.y * pc->projectileSpeed * 0.02f, 1e-3f);
        // The direction stays, wherever the ship goes.
        shipEntity().setPosition({1, -2.25f, 0});
        h.frames(2);
        EXPECT_NEAR(pc->dir.x, want.x, 1e-3f);
        shipEntity().setPosition({0, -2.25f, 0});
        world().destroy(s);
        h.frames(1);
    }
}

TEST_F(Shots, AnExplosionWhereAShotStopsBeingDrawn) {
    // Turned to fly right: it leaves the view through the side.
    Entity* s = h.engine.pool().spawn("ship/shot", {2, 0, 0}, Quat::euler({0, 0, -90}));
    h.frames(2);
    ASSERT_TRUE(s->getComponent<SpriteRenderer>()->isVisible());
    EXPECT_EQ(world().find("boom"), nullptr);
    seconds(0.3);
    Entity* boom = world().find("boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_GT(boom->position().x, 2.7f);
    EXPECT_NEAR(boom->position().y, 0, 1e-4f);
    EXPECT_TRUE(s->activeSelf());  // the shot itself goes on until a height limit takes it
}

}  // namespace
}  // namespace sf::game::ship_fixture
