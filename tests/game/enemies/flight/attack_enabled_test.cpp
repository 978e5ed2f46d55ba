// The attack scheduler: sorting a group by kind with the side-wing pairing, the starting bonus
// carrier, offering a list's head and rotating it, the diver cap by level, the re-arming of the
// repeating call, and the dive path drawn at most every 5 seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/combat/enemie_damage.h"
#include "game/fixtures/attack/attack_scene.h"

using namespace sf;
using namespace sf::game;

namespace {

// The tests build small groups by hand, start attack passes on demand and read the scheduler's
// lists, cap and timers afterwards. custom() spawns the children, names them and steps one frame,
// in which the group sorts them; pass() then runs one attack to its end. The list order is what a
// pass works from, so several tests first let the enemies settle and then make chosen ones
// unready. The last two tests take the scene's ready-made group instead and watch it run by
// itself.
struct Scheduler : attack_fixture::AttackScene {
    // A group whose children are the named enemies at the given x (spots in child order); its
    // first attack waits until the test starts one.
    AttackEnabled* custom(const std::vector<std::pair<std::string, float>>& kids, Vec3 at = {}) {
        Entity* g = world().createEntity("Group");
        g->setPosition(at);
        auto* atk = g->addComponent<AttackEnabled>();
        atk->wait = 1000;
        for (const auto& [name, x] : kids) {
            // A name of no known kind, such as "scout", borrows the e2 template to have a body,
            // but keeps its own name.
            const std::string kind(AttackEnabled::kindOf(name).empty() ? "e2" : AttackEnabled::kindOf(name));
            Entity* e = spawn("enemies/" + kind, {x, 4, 0}, g);
            // Renamed before the frame below, because the group sorts its children by name when it
            // starts.
            e->name = name;
        }
        frames(1);
        return atk;
    }
    // Runs one attack pass to its end.
    void pass(AttackEnabled* atk) {
        atk->startRoutine("startAttack");
        seconds(0.5);
    }
};

TEST_F(Scheduler, SortsTheGroupByKindAndPairsEachE1WithTheNextTwoE3) {
    struct Case {
        std::vector<std::pair<std::string, float>> kids;
        size_t e1, e2, e3, e4, odd, even;
    };
    const std::vector<Case> cases{
        {{{"e1", -1}, {"e3", -0.5f}, {"e3", 0.5f}, {"e4", 1}, {"e2", 1.5f}}, 1, 1, 2, 1, 0, 1},
        // "e3" is tested before "e4"; the side lists still see the "e4" in the name.
        {{{"e3e4", -1}, {"e4", 0}, {"e4", 1}}, 0, 0, 1, 2, 1, 1},
        {{{"scout", 0}, {"e2", 1}}, 0, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kids.front().first);
        AttackEnabled* atk = custom(c.kids);
        EXPECT_EQ(atk->_invaders_e1.size(), c.e1);
        EXPECT_EQ(atk->_invaders_e2.size(), c.e2);
        EXPECT_EQ(atk->_invaders_e3.size(), c.e3);
        EXPECT_EQ(atk->_invaders_e4.size(), c.e4);
        EXPECT_EQ(atk->_invaders_odd.size(), c.odd);
        EXPECT_EQ(atk->_invaders_even.size(), c.even);
        world().destroy(&atk->entity());
        frames(1);
    }
    // Pairing follows child order, not distance: the first e1 gets the e3 at -2 and -0.5, the
    // second those at 0.5 and 1, even though one e3 comes before any e1.
    AttackEnabled* atk = custom({{"e3", -2}, {"e1", -1}, {"e3", -0.5f}, {"e1", 0}, {"e3", 0.5f}, {"e3", 1}, {"e4", 2}});
    auto* first = dive(atk->_invaders_e1[0].get());
    auto* second = dive(atk->_invaders_e1[1].get());
    EXPECT_EQ(first->flySideWing, (SmallList<Ref<Entity>>{atk->_invaders_e3[0], atk->_invaders_e3[1]}));
    EXPECT_EQ(second->flySideWing, (SmallList<Ref<Entity>>{atk->_invaders_e3[2], atk->_invaders_e3[3]}));
    EXPECT_EQ(atk->_invaders_e3[0]->position().x, -2) << "wings in child order";
}

TEST_F(Scheduler, TheStartingBonusCarrierIsNeverTheLastE4) {
    std::vector<int> picked(3);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Reseeded before the group is made, since the carrier is drawn as the group starts. Forty
        // seeds give forty independent draws to count.
        rng().reseed(seed);
        AttackEnabled* atk = custom({{"e4a", -1}, {"e4b", 0}, {"e4c", 1}});
        for (int i = 0; i < 3; ++i)
            picked[size_t(i)] += atk->_invaders_e4[size_t(i)]->getComponent<enemieDamage>()->spawnBonus;
        world().destroy(&atk->entity());
        frames(1);
    }
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);
    EXPECT_EQ(picked[0] + picked[1], 40) << "one carrier per group";
    EXPECT_EQ(picked[2], 0);
}

TEST_F(Scheduler, AHeadThatIsNotReadyLosesItsTurn) {
    AttackEnabled* atk = custom({{"e4", 0}, {"e2a", -1}, {"e2b", 1}});
    // Time for the enemies to settle, so that afterwards the timers set by hand are what keeps one
    // from diving.
    seconds(4);
    Entity* a = atk->_invaders_e2[0].get();
    Entity* b = atk->_invaders_e2[1].get();
    a->getComponent<MoveToStart>()->timer = 10;
    // The e4 is held back too; if it dived, the first pass would have sent somebody and would not
    // start the second one that this test waits for.
    atk->_invaders_e4[0]->getComponent<MoveToStart>()->timer = 10;
    atk->startRoutine("startAttack");
    seconds(0.25);  // the long pass has offered its e2
    EXPECT_FALSE(dive(a)->enabled());
    EXPECT_TRUE(atk->divingAttackers.empty());
    ASSERT_EQ(atk->_invaders_e2.size(), 2u);
    EXPECT_EQ(atk->_invaders_e2[0], Ref<Entity>(b)) << "the head went to the back";
    seconds(0.5);  // nobody went, so the pass started another, whose e2 is the new head
    EXPECT_TRUE(dive(b)->enabled());
    EXPECT_EQ(atk->divingAttackers, (AttackEnabled::List{b}));
    EXPECT_FALSE(dive(a)->enabled());
}

TEST_F(Scheduler, TwoListedDiversAreForgottenAndNoE4IsOfferedThen) {
    AttackEnabled* atk = custom({{"e4", -1}});
    seconds(4);
    Entity* x = world().createEntity("x");
    Entity* y = world().createEntity("y");
    atk->divingAttackers = {x, y};
    // Two listed divers are below a cap of 3, so it is not the cap that keeps the e4 at home in
    // this pass.
    atk->maxDivers = 3;
    atk->startRoutine("startAttack");
    seconds(0.15);  // past the e4 step of the long pass
    EXPECT_TRUE(atk->divingAttackers.empty());
    EXPECT_FALSE(dive(atk->_invaders_e4[0].get())->enabled());
}

TEST_F(Scheduler, DiverCapByLevel) {
    struct Case {
        int level, atStart, afterPass;
    };
    // Levels sit on both sides of each change: 2 and 3 for the step from one diver to two, 5 and 6
    // for the growth to three. At level 6 the group starts with 2 and its first pass raises that
    // to 3.
    for (Case c : {Case{0, 1, 1}, Case{2, 1, 1}, Case{3, 2, 2}, Case{5, 2, 2}, Case{6, 2, 3}, Case{40, 2, 3}}) {
        SCOPED_TRACE(c.level);
        // Set before the group is made, because the starting cap is taken from the level.
        gm().level = c.level;
        AttackEnabled* atk = custom({{"e4", 0}});
        EXPECT_EQ(atk->maxDivers, c.atStart);
        pass(atk);
        EXPECT_EQ(atk->maxDivers, c.afterPass);
        EXPECT_GT(atk->timer, 2.0f) << "each pass sets the cool-down of 3 s";
        pass(atk);  // the cool-down still runs: no growth
        // With the cool-down cleared the third pass is free to raise the cap again, so an
        // unchanged value shows the limit itself and not the timer.
        atk->timer = 0;
        pass(atk);
        EXPECT_EQ(atk->maxDivers, c.afterPass) << "never above 3";
        world().destroy(&atk->entity());
        frames(1);
    }
}

TEST_F(Scheduler, TheFirstFifteenPassesReArmTheRepeatingCall) {
    AttackEnabled* atk = custom({{"e4", 0}});
    bool sawRearming = false, sawLeftAlone = false;
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const int before = atk->count;
        // A probe: a pass that re-arms cancels it, any other leaves it pending. The 100 s delay is
        // far beyond the 10 s that twenty passes take, so it cannot run out by itself.
        atk->invoke("checkList", 100);  // a re-arming pass cancels this too
        pass(atk);
        EXPECT_LE(atk->count, 15);
        EXPECT_TRUE(atk->isInvoking("attackCo"));
        if (before < 15) {
            sawRearming = true;
            // Greater, not one more: a pass that sends nobody starts another, so the count may
            // rise by several in one round.
            EXPECT_GT(atk->count, before);
            EXPECT_FALSE(atk->isInvoking("checkList"));
        } else {
            sawLeftAlone = true;
            EXPECT_TRUE(atk->isInvoking("checkList")) << "the phase stays as the 15th pass left it";
        }
    }
    EXPECT_TRUE(sawRearming && sawLeftAlone);
}

TEST_F(Scheduler, TheDivePathIsDrawnAnewAtMostEveryFiveSeconds) {
    AttackEnabled* atk = group();
    ASSERT_EQ(atk->divePaths().size(), 2u);
    std::vector<double> draws;
    float lastTimer = atk->xmlfilechangetimer;
    int lastIndex = atk->xmlFileToUse;
    bool changedOutsideADraw = false;
    for (int f = 0; f < 60 * 40; ++f) {
        frames(1);
        // The timer runs down between draws, so a rise marks one. The index would not do as a
        // sign, since a draw may pick the same path again.
        const bool drew = atk->xmlfilechangetimer > lastTimer;
        if (drew) draws.push_back(world().time().time);
        if (!drew && atk->xmlFileToUse != lastIndex) changedOutsideADraw = true;
        lastTimer = atk->xmlfilechangetimer;
        lastIndex = atk->xmlFileToUse;
    }
    ASSERT_GE(draws.size(), 2u) << "passes ran";
    for (size_t i = 1; i < draws.size(); ++i) EXPECT_GE(draws[i] - draws[i - 1], 5.0 - 1e-6);
    EXPECT_FALSE(changedOutsideADraw);
}

TEST_F(Scheduler, TheGroupSendsItsEnemiesOnDivesByItself) {
    AttackEnabled* atk = group();
    int most = 0, sent = 0;
    // Enemies already counted, so `sent` is the number of different divers, not of dives.
    std::vector<Ref<Entity>> seen;
    for (int f = 0; f < 60 * 30; ++f) {
        frames(1);
        most = std::max(most, int(atk->divingAttackers.size()));
        for (auto& d : atk->divingAttackers)
            if (std::find(seen.begin(), seen.end(), d) == seen.end()) {
                seen.push_back(d);
                ++sent;
            }
        EXPECT_GE(atk->diving, 0);
    }
    EXPECT_GE(sent, 3) << "kinds take turns";
    EXPECT_LE(most, atk->maxDivers + 1) << "the cap holds, give or take the pass that is under way";
}

}  // namespace
