// A boss's hit points: the grace time after it appears, death on the expected hit, one unlock per
// kill in flag order, the coin shower from the lives left, and a death sequence that runs once.
#include "game/player/ship_scene.h"

#include "game/bosses/boss_health.h"
#include "platform/core/random.h"
#include "platform/storage/prefs.h"

namespace sf::game::ship_fixture {
namespace {

struct BossHealth : ShipScene {
    bossHealth* makeBoss(float hp, const std::vector<int>& offers = {}) {
        Entity* group = world().createEntity("BossGroup");
        Entity* e = world().createEntity("Boss", group);
        e->setPosition({0, 3, 0});
        e->addComponent<SpriteRenderer>();
        auto* h = e->addComponent<bossHealth>();
        h->enemyMaxHp = hp;
        h->boss = true;
        h->coin.name = "ship/coin";
        h->scorePoint = 5000;
        bool* flags[] = {&h->ship1, &h->ship2, &h->ship3, &h->ship4, &h->ship5, &h->ship6, &h->ship7};
        for (int n : offers) *flags[n - 1] = true;
        h->onStart();
        return h;
    }
    // One contact of a fresh player shot, past the contact gate.
    void hit(bossHealth& h) {
        h.nextFire = -1;
        Entity* shot = spawnPooled("ship/shot", h.entity().position());
        h.onTriggerEnter(*shot->getComponent<BoxCollider2D>());
    }
    Prefs& prefs() { return *world().service<Prefs>(); }
    int coins() {
        std::vector<Entity*> out;
        world().findAllWithTag("coin", out);
        return int(out.size());
    }
};

TEST_F(BossHealth, HitsInTheGraceTimeTakeNothingThenTheThirdHitKills) {
    bossHealth* h = makeBoss(3);
    hit(*h);
    hit(*h);
    EXPECT_EQ(h->enemyCurrentHP, 3);  // inside the first half second
    seconds(0.55);
    hit(*h);
    hit(*h);
    EXPECT_EQ(h->enemyCurrentHP, 1);
    EXPECT_FALSE(h->runonce);
    hit(*h);
    EXPECT_EQ(h->enemyCurrentHP, 0);
    seconds(0.1);
    EXPECT_TRUE(h->runonce);
}

TEST_F(BossHealth, UnlocksTheFirstOfferedSkinNotYetUnlockedOncePerKill) {
    struct Case {
        std::vector<int> offers;
        std::vector<std::string> stored;
        const char* key;  // nullptr: nothing new
        const char* value;
    };
    const Case cases[] = {
        {{2, 5}, {}, "ship2unlocked", "ship2"},
        {{2, 5}, {"ship2unlocked"}, "ship5unlocked", "ship5"},
        {{2, 5}, {"ship2unlocked", "ship5unlocked"}, nullptr, nullptr},
        {{7}, {"ship1unlocked"}, "ship7unlocked", "ship7"},
        {{}, {}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.offers) + " stored " + ::testing::PrintToString(c.stored));
        prefs().removeAll();
        for (const std::string& k : c.stored) prefs().setString(k, "x");
        const size_t before = prefs().values().size();
        bossHealth* h = makeBoss(1, c.offers);
        const Ref<Entity> group(*h->entity().parent());  // weak: the death destroys it
        seconds(0.55);
        hit(*h);
        hit(*h);  // more shots land on the dying boss in the same frame
        hit(*h);
        seconds(1);
        EXPECT_TRUE(!group || group->isDestroying());
        EXPECT_EQ(prefs().values().size(), before + (c.key ? 1 : 0));
        if (c.key) {
            EXPECT_EQ(prefs().getString(c.key), c.value);
        }
    }
}

TEST_F(BossHealth, TheDeathSequenceRunsOnceAndShowersCoinsFromTheLivesLeft) {
    for (int lives : {3, 0}) {
        SCOPED_TRACE(lives);
        for (Entity* c : [&] { std::vector<Entity*> v; world().findAllWithTag("coin", v); return v; }())
            ObjectPool::remove(c);
        gm().lives = lives;
        bossHealth* boss = makeBoss(1);
        const int before = score().scoreCount;
        boss->startRoutine(boss->death(), "death");
        boss->startRoutine(boss->death(), "death");
        boss->startRoutine(boss->UnlockShip(), "UnlockShip");
        const Ref<Entity> group(*boss->entity().parent());
        h.frames(20);
        ASSERT_TRUE(group);
        EXPECT_FALSE(group->isDestroying());  // the blasts take about half a second
        EXPECT_EQ(score().scoreCount, before + 5000);
        const int n = coins();
        EXPECT_GE(n, 2 + 2 * lives);
        EXPECT_LE(n, 4 + 2 * lives);
        seconds(0.5);
        EXPECT_EQ(world().find("BossGroup"), nullptr);
    }
}

}  // namespace
}  // namespace sf::game::ship_fixture
