// Kill feedback with the shipped explosion: the burst grows with the enemy's sprite, and only
// the big ones shake the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/enemies/combat/explosion_fit.h"
#include "harness.h"
#include "platform/core/entity.h"
#include "platform/pool/pool.h"
#include "platform/render/main_camera.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"

using namespace sf;
using namespace sf::game;

namespace {

const std::string kContent = std::string(SF_SOURCE_DIR) + "/content";

// How far the sparks of the explosion's bursts reach, and the most the camera strays, over its life.
struct Seen {
    float scale = 0, reach = 0, shake = 0;
    int sparks = 0;
};

Seen blowUp(test::Harness& h, const char* sprite) {
    Entity* enemy = h.world().createEntity("Enemy");
    enemy->setPosition({0, 2, 0});
    enemy->addComponent<SpriteRenderer>()->sprite.name = sprite;
    h.frames(2);
    Entity* fx = h.world().service<ObjectPool>()->spawn("enemies/fx/enemy_explosion", enemy->position(), Quat{});
    Seen s;
    s.scale = fx->getComponent<ExplosionFit>()->fitTo(*enemy);
    std::vector<ParticleBurst*> bursts;
    fx->getComponents(bursts);
    for (ParticleBurst* b : bursts) s.sparks += int(b->particles().size());
    MainCamera* cam = MainCamera::main();
    for (int i = 0; i < 30; ++i) {
        h.frames(1);
        for (ParticleBurst* b : bursts)
            for (const auto& p : b->particles()) s.reach = std::max(s.reach, distance(p.pos, fx->position()));
        s.shake = std::max(s.shake, distance(cam->view().position, cam->entity().position()));
    }
    h.world().destroy(enemy);
    h.frames(40);
    return s;
}

TEST(ExplosionFit, TheBurstGrowsWithTheEnemyAndBigOnesShakeTheCamera) {
    test::Harness h{kContent};
    h.open("ClassicMode");
    h.frames(5);
    Seen small = blowUp(h, "enemies/e2");
    Seen commander = blowUp(h, "enemies/e1");
    Seen big = blowUp(h, "bosses/boss_1");
    Seen again = blowUp(h, "enemies/e2");  // a pooled explosion refitted, not grown further

    EXPECT_NEAR(small.scale, 1, 0.05f);
    EXPECT_GT(commander.scale, 1.2f);
    EXPECT_GT(big.scale, 2.5f);
    EXPECT_GT(commander.reach, small.reach * 1.1f);
    EXPECT_GT(big.reach, commander.reach * 1.5f);
    EXPECT_GT(big.sparks, small.sparks);
    EXPECT_EQ(small.shake, 0);
    EXPECT_GT(commander.shake, 0);
    EXPECT_GT(big.shake, commander.shake);
    EXPECT_LT(big.shake, 1.0f);  // a small shake, even for the biggest
    EXPECT_NEAR(again.scale, small.scale, 1e-5f);
    EXPECT_NEAR(again.reach, small.reach, small.reach * 0.35f);
    EXPECT_EQ(again.sparks, small.sparks);
}

}  // namespace
