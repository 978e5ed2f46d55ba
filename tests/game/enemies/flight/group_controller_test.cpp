// The group controller and the invader march: a bonus group resets the hit counter before its
// spawners read it and flashes the banner; a block marches in fixed ticks after its delay and
// reverses at the margins, at most once per second.
#include <gtest/gtest.h>

#include "game/enemies/combat/spawner.h"
#include "game/enemies/flight/enemy_move.h"
#include "game/enemies/flight/invader_controller.h"
#include "game/fixtures/waves/waves_scene.h"

using namespace sf;
using namespace sf::game;

namespace {

struct Groups : waves_fixture::PlayScene {
    void SetUp() override {
        PlayScene::SetUp();
        frames(1);
    }
};

TEST_F(Groups, ABonusGroupResetsTheCounterBeforeItsSpawnersReadItAndFlashesTheBanner) {
    BonusHitRecord& record = sharedAsset<BonusHitRecord>("waves bonus group");
    for (bool bonusRound : {false, true}) {
        SCOPED_TRACE(bonusRound ? "bonus group" : "plain group");
        record._numHits = 17;
        Entity* group = world().createEntity("Group");
        group->setActive(false);
        auto* controller = group->addComponent<enemyMove>();
        controller->bonusRound = bonusRound;
        controller->bonusHitRecord.ptr = &record;
        Entity* first = world().createEntity("Spawner", group);
        auto* spawner = first->addComponent<Spawner>();
        spawner->bonusHitRecord.ptr = &record;
        spawner->initWait = 2;  // alive past the first frame: with nothing to release it then goes
        Ref<Spawner> spawnerLeft(spawner);
        Ref<Entity> groupLeft(group);
        Entity* last = world().createEntity("Last", group);
        group->setActive(true);
        EXPECT_EQ(enemyMove::current.get(), controller);
        frames(1);
        EXPECT_EQ(controller->holder.get(), last);
        EXPECT_EQ(record._numHits, bonusRound ? 0 : 17);
        ASSERT_TRUE(spawnerLeft);
        EXPECT_EQ(spawnerLeft->bonus_points, bonusRound ? 0 : 17);
        Entity* banner = gm().bonus_round.get();
        EXPECT_EQ(banner->activeSelf(), bonusRound);
        seconds(1.05);
        EXPECT_FALSE(banner->activeSelf());
        if (groupLeft) world().destroy(groupLeft.get());
        frames(1);
    }
}

struct March : Groups {
    // A block with children at the given x.
    invader_controller* block(std::initializer_list<float> xs, bool still = false) {
        Entity* b = world().createEntity("Block");
        b->setActive(false);
        auto* march = b->addComponent<invader_controller>();
        march->movement = still;
        for (float x : xs) world().createEntity("Invader", b)->setPosition({x, 3, 0});
        b->setActive(true);
        return march;
    }
};

TEST_F(March, TheFirstStepComesAfterTheDelayThenOneEveryTickUnlessStill) {
    invader_controller* moving = block({-1, 1});
    invader_controller* still = block({-1, 1}, true);
    seconds(7.95);
    EXPECT_EQ(moving->entity().position().x, 0);
    seconds(0.1);
    EXPECT_FLOAT_EQ(moving->entity().position().x, 0.25f);
    seconds(0.32 * 4);
    EXPECT_FLOAT_EQ(moving->entity().position().x, 1.25f);
    EXPECT_EQ(still->entity().position().x, 0);
    EXPECT_FALSE(still->isInvoking("moveMe"));
}

TEST_F(March, ABlockReversesAtAMarginAndNotAgainWithinASecond) {
    invader_controller* m = block({-2.5f, 2.5f});
    m->delay = 0.5f;
    EXPECT_NEAR(marchBounds().x, -(2.742f - 55.0f / 540 * 2 * 2.742f), 0.01f);
    frames(1);
    EXPECT_FLOAT_EQ(m->levelBounds.x, marchBounds().x);
    std::vector<float> after;
    float last = 0;
    for (int i = 0; i < 3 * 60 && after.size() < 5; ++i) {
        frames(1);
        if (float x = m->entity().position().x; x != last) after.push_back(last = x);
    }
    // Both outer enemies stand past a margin: the first tick reverses; the next three find the
    // cool-down running; the fifth, 1.28 s after the first, reverses again.
    EXPECT_EQ(after, (std::vector<float>{-0.25f, -0.5f, -0.75f, -1.0f, -0.75f}));
}

TEST_F(March, AnEmptyBlockStandsStill) {
    invader_controller* m = block({});
    m->delay = 0.1f;
    seconds(2);
    EXPECT_EQ(m->entity().position().x, 0);
    EXPECT_TRUE(m->isInvoking("moveMe"));
}

}  // namespace
