// A boss's flight and emitter turns: the perch until the escort is down to ten, the swap cycle
// with and without the switch effect, dash spots inside the edges, the speed default and the
// alternation of passes.
#include "game/player/ship_scene.h"

#include "game/bosses/boss_ai.h"
#include "platform/bullets/bullet_pattern_emitter.h"

namespace sf::game::ship_fixture {
namespace {

struct BossFlight : ShipScene {
    Entity* boss = nullptr;
    BossAI* ai = nullptr;
    std::vector<BulletPatternEmitter*> guns;

    BossAI* makeBoss(BossAI::mState mode, int emitters, bool effect) {
        boss = world().createEntity("Boss");
        boss->setPosition({0, 3, 0});
        for (int i = 0; i < emitters; ++i) guns.push_back(boss->addComponent<BulletPatternEmitter>());
        ai = boss->addComponent<BossAI>();
        ai->_mStates = mode;
        ai->waitTime = 1;
        if (effect) ai->SwitchBulletPatternVFX.name = "ship/boom";
        h.frames(1);
        return ai;
    }
    std::vector<int> firing() const {
        std::vector<int> on;
        for (size_t i = 0; i < guns.size(); ++i)
            if (guns[i]->enabled()) on.push_back(int(i));
        return on;
    }
    std::vector<Entity*> escort(int n) {
        std::vector<Entity*> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(world().createEntity("Escort"));
            out.back()->tag = "invaders";
        }
        return out;
    }
};

TEST_F(BossFlight, TheSwapCycleGivesEachEmitterItsTurn) {
    using V = std::vector<int>;
    struct Case {
        BossAI::mState mode;
        int emitters;
        bool effect;
        std::vector<V> turns;  // emitters firing after each swap
    };
    const Case cases[] = {
        {BossAI::mState::b4, 3, true, {{0}, {1}, {2}, {0}}},
        {BossAI::mState::b4, 1, false, {{0}, {}, {}, {0}}},
        {BossAI::mState::b4, 2, true, {{0}, {1}, {}, {0}}},
        {BossAI::mState::b3, 3, true, {{}, {1}, {2}, {}}},  // a perched boss never gets emitter 0 from a swap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.turns));
        h.open("Ship");
        h.frames(1);
        guns.clear();
        makeBoss(c.mode, c.emitters, c.effect);
        for (const V& want : c.turns) {
            ai->swapBulletSource();
            EXPECT_EQ(firing(), want);
        }
    }
}

TEST_F(BossFlight, TheEffectShowsEachTimeTheCycleStartsOver) {
    makeBoss(BossAI::mState::b4, 3, true);
    for (int i = 0; i < 6; ++i) ai->swapBulletSource();
    EXPECT_EQ(boss->childCount(), 2u);
}

TEST_F(BossFlight, APerchedBossWakesWhenTheEscortIsDownToTen) {
    Entity* perch = world().createEntity("bossperch");
    perch->setPosition({1, 4, 0});
    std::vector<Entity*> guards = escort(11);
    makeBoss(BossAI::mState::b3, 2, true);
    seconds(3);
    EXPECT_EQ(ai->_mStates, BossAI::mState::b3);
    EXPECT_LT(distance(boss->position(), perch->position()), 0.05f);  // glided onto the perch
    world().destroy(guards.back());
    seconds(1.05);
    EXPECT_EQ(ai->_mStates, BossAI::mState::b1);
    // The first pass swaps at once: the cycle's first turn, emitter 0.
    EXPECT_EQ(firing(), std::vector<int>{0});
}

TEST_F(BossFlight, DashSpotsLieInsideTheEdgesAndSpeedDefaultsToTwo) {
    makeBoss(BossAI::mState::b4, 0, false);
    EXPECT_EQ(ai->speed, 2);
    EXPECT_EQ(ai->bulletSourceSwapTimer, 12);
    const float bx = gm().levelBounds.x;
    ASSERT_LT(bx, -1);
    for (int i = 0; i < 50; ++i) {
        ai->stopAllRoutines();
        ai->startRoutine(ai->specMove(), "specMove");
        for (Vec3 s : {ai->spot1, ai->spot2, ai->spot3, ai->spot4}) {
            EXPECT_GE(s.x, bx + 1);
            EXPECT_LE(s.x, -(bx + 1));
            EXPECT_GE(s.y, 1.95f);
            EXPECT_LE(s.y, 4.95f);
            EXPECT_EQ(s.z, 0);
        }
    }
}

TEST_F(BossFlight, PassesAlternateBetweenACentreMoveWithADashAndAVerticalMove) {
    makeBoss(BossAI::mState::b1, 1, false);
    ai->speed = 0.5f;
    ai->waitTime = 2;  // long enough for the vertical move to arrive before the next centre move
    std::string events;  // C: a new centre point, D: a new dash, V: the vertical move reached
    Vec3 centre = ai->moveCenter, spot = ai->spot1;
    bool high = false;
    for (int f = 0; f < 60 * 120; ++f) {
        h.frames(1);
        if (ai->moveCenter.x != centre.x || ai->moveCenter.y != centre.y) events += 'C';
        if (ai->spot1.x != spot.x || ai->spot1.y != spot.y) events += 'D';
        const bool nowHigh = std::abs(boss->position().y - 4.8f) < 0.01f;  // without _random, always 4.8
        if (nowHigh && !high) events += 'V';
        high = nowHigh;
        centre = ai->moveCenter, spot = ai->spot1;
    }
    ASSERT_GE(events.size(), 9u) << events;
    // A centre point drawn at 4.8 itself may add a V of its own; the rest must cycle C, D, V.
    std::string cycle;
    for (char c : events)
        if (cycle.empty() || c != 'V' || cycle.back() == 'D') cycle += c;
    for (size_t i = 0; i < cycle.size(); ++i) EXPECT_EQ(cycle[i], "CDV"[i % 3]) << cycle << " at " << i;
}

}  // namespace
}  // namespace sf::game::ship_fixture
