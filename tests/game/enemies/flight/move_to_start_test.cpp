// Formation entry: the entry path as read for the enemy's side, the speed by mode, homing onto a
// (moving) formation spot, the discard break-off at waypoint 4, the "e4" bonus carrier among the
// last enemies of a group, and the inert "cache" copy.
#include <gtest/gtest.h>

#include "game/enemies/combat/enemie_damage.h"
#include "game/enemies/flight/attack_enabled.h"
#include "game/enemies/flight/homing.h"
#include "game/enemies/flight/move_attack.h"
#include "game/enemies/flight/move_to_start.h"
#include "game/enemies/flight/xml_parser.h"
#include "game/fixtures/waves/waves_scene.h"
#include "platform/storage/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/tweening.h"

using namespace sf;
using namespace sf::game;

namespace {

using Mode = MoveToStart::mState;

// Each test starts with one group that carries an AttackEnabled. A test may point `group` at
// another entity, as the path test does, but `atk` keeps referring to the one made in SetUp.
struct FormationEntry : waves_fixture::PlayScene {
    Entity* group = nullptr;
    AttackEnabled* atk = nullptr;

    void SetUp() override {
        PlayScene::SetUp();
        frames(1);  // the game manager's first frame
        group = world().createEntity("Group");
        atk = group->addComponent<AttackEnabled>();
    }
    // A flyer as the group's child number `index` (earlier places are held by plain entities),
    // so it takes formation spot `index`.
    MoveToStart* flyer(Vec3 at, int index = 0) {
        while (int(group->childCount()) < index) world().createEntity("Filler", group);
        // The flyer is appended behind the fillers: index 2 in an empty group gives two fillers
        // and then the flyer as child 2. A group that already holds more than `index` children
        // gets no filler, and the flyer then lands on a later place than asked for.
        Entity* e = spawn("enemies/flyer", at, group);
        return e->getComponent<MoveToStart>();
    }
};

// The five points of the entry path with x multiplied by the sign and y left alone. The formation
// spot is not among them, so a test that expects the flight to end there must append it.
std::vector<Vec3> entryPoints(float sign) {
    return {{2.0f * sign, 5.0f, 0}, {1.5f * sign, 3.0f, 0}, {0.5f * sign, 2.0f, 0}, {1.0f * sign, 1.0f, 0},
            {2.0f * sign, 2.5f, 0}};
}

TEST_F(FormationEntry, EntryPathIsReadForTheEnemysSideAndEndsOnItsSpot) {
    struct Case {
        float x;
        float sign;  // of the path's x: drawn for the right half, mirrored left of x = 0
        int index;   // the flyer's place in its group, and so its spot
        Vec3 spot;
    };
    // An x of exactly 0 counts as the right half and keeps the drawn sign. At -0.1 the first point
    // (2, 5) becomes (-2, 5), while the spot at the end is not mirrored.
    for (Case c : {Case{0.3f, 1, 2, {1, 4, 0}}, Case{0, 1, 1, {0, 4, 0}}, Case{-0.1f, -1, 0, {-1, 4, 0}}}) {
        SCOPED_TRACE(c.x);
        // A new group per case starts the child count at zero. In the first case's group, which
        // holds three children, the flyer meant for place 1 would become child 3.
        group = world().createEntity("Group");
        MoveToStart* m = flyer({c.x, 6, 0}, c.index);
        frames(1);
        std::vector<Vec3> want = entryPoints(c.sign);
        want.push_back(c.spot);
        EXPECT_EQ(std::vector<Vec3>(m->vlist.begin(), m->vlist.end()), want);
        ASSERT_TRUE(m->originalPos);
        EXPECT_EQ(m->originalPos->position(), c.spot);
    }
}

// Index 1 picks the broken document, so the points can only come from index 0. The enemy starts at
// x = 0.5, hence the unmirrored path, and as the group's first child it ends on the first spot.
TEST_F(FormationEntry, AFaultyChosenPathFallsBackToTheFirstOfTheList) {
    Entity* e = world().createEntity("e2", group);
    // Activation runs the component's enabling code, so the entity stays inactive until its fields
    // and position are set.
    e->setActive(false);
    auto* m = e->addComponent<MoveToStart>();
    m->dive = true;
    m->catmull = true;
    m->xmlRawFile = {*world().content()->resource("paths/entry"), *world().content()->resource("paths/broken")};
    m->xmlFileToUse = 1;
    e->setPosition({0.5f, 6, 0});
    e->setActive(true);
    frames(1);
    std::vector<Vec3> want = entryPoints(1);
    want.push_back({-1, 4, 0});  // Spot0
    EXPECT_EQ(std::vector<Vec3>(m->vlist.begin(), m->vlist.end()), want);
}

TEST_F(FormationEntry, DiveInFliesThePathThenBecomesReadyAndHomes) {
    MoveToStart* m = flyer({0.3f, 6, 0}, 1);
    frames(1);
    EXPECT_FALSE(m->candive);
    EXPECT_FALSE(atk->canDive);  // withdrawn while the group's enemies fly in
    Entity& e = m->entity();
    // The start is at y = 6 and the spot at y = 4, so a straight flight home never gets below 4.
    // Dropping under 1.5 is possible only by way of the path's low point at y = 1. The flag
    // latches because the enemy is there just briefly.
    bool passedLowPoint = false;
    double t = until([&] {
        passedLowPoint = passedLowPoint || e.position().y < 1.5f;
        return m->candive;
    }, 10);
    EXPECT_TRUE(passedLowPoint) << "the enemy flies the path, not straight home";
    EXPECT_GT(t, 1.0);
    EXPECT_TRUE(atk->canDive);
    // Reaching the end of the path clears `dive`. The half second after it lets homing settle the
    // enemy on its spot.
    EXPECT_FALSE(m->dive);
    seconds(0.5);
    EXPECT_NEAR(distance(e.position(), {0, 4, 0}), 0, 1e-3f);
}

TEST_F(FormationEntry, SpeedIsScaledByModeAndRaisedToAFloor) {
    struct Case {
        bool arcade;
        float editor;
        float speed;
    };
    // The figures fit a factor of 3.25 in arcade mode and 5.25 outside it, with a floor of 4.125.
    // Normal 0.8 gives 4.2 and stays, normal 0.5 gives 2.625 and is raised, and arcade 1 gives
    // 3.25 and is raised as well.
    for (Case c : {Case{true, 1, 4.125f}, Case{false, 1, 5.25f}, Case{true, 2, 6.5f}, Case{false, 0.5f, 4.125f},
                   Case{false, 0.8f, 4.2f}}) {
        SCOPED_TRACE(::testing::Message() << "arcade " << c.arcade << " speed " << c.editor);
        gm().arcade = c.arcade;
        MoveToStart* m = flyer({0, 6, 0});
        // The speed has to be set before the first frame runs, because the scaling is done by the
        // end of that frame.
        m->speed = c.editor;
        frames(1);
        EXPECT_FLOAT_EQ(m->speed, c.speed);
        world().destroy(&m->entity());
        frames(1);
    }
}

TEST_F(FormationEntry, WithoutDiveTheEnemyHomesOnceItsWaitIsOverAndFollowsItsSpot) {
    Entity* spot = world().createEntity("Spot");
    spot->setPosition({1, 3, 0});
    Entity* e = world().createEntity("e2", group);
    e->setActive(false);
    auto* m = e->addComponent<MoveToStart>();
    m->_mStates = Mode::diveTop;
    // The spot is assigned by hand and is not one of the formation's own. The distance checks
    // below hold only if activation leaves this assignment in place.
    m->originalPos = spot;
    m->waitTime = 0.5f;
    e->setPosition({-2, -1, 0});
    e->setEulerAngles({0, 0, 45});
    e->setActive(true);
    EXPECT_TRUE(e->rotation() == Quat{}) << "enabling squares the enemy up";
    // Enabling has just reset the rotation, so the enemy is turned once more to show that homing
    // straightens it too.
    e->setEulerAngles({0, 0, 45});
    seconds(0.4);
    EXPECT_EQ(e->position(), Vec3(-2, -1, 0)) << "still waiting";
    EXPECT_TRUE(m->candive);
    seconds(1.5);
    EXPECT_NEAR(distance(e->position(), spot->position()), 0, 0.01f);
    EXPECT_TRUE(e->rotation() == Quat{});
    // The enemy has already arrived when the spot moves, so this shows that homing goes on after
    // arrival.
    spot->setPosition({-1, 5, 0});
    seconds(1.5);
    EXPECT_NEAR(distance(e->position(), spot->position()), 0, 0.01f);

    // Homing runs every fixed step, so a tween started on an enemy at home does not live.
    tweens().moveX(target(e), 2, 1);
    frames(2);
    EXPECT_FALSE(tweens().isTweening(target(e)));
    EXPECT_NEAR(distance(e->position(), spot->position()), 0, 0.01f);
}

TEST_F(FormationEntry, DiveWithoutCatmullStaysPutUntilEnabledAgain) {
    MoveToStart* m = flyer({0.5f, 6, 0}, 1);
    // With `dive` set and `catmull` cleared before the first frame, neither the path flight nor
    // homing begins, and the enemy keeps its spawn position.
    m->catmull = false;
    seconds(3);
    EXPECT_FALSE(m->candive);
    EXPECT_EQ(m->entity().position(), Vec3(0.5f, 6, 0));
    // Switching the component off and on runs its enabling code again, and this time homing
    // starts. It brings the enemy to spot 1 but leaves `candive` as it was.
    m->setEnabled(false);
    m->setEnabled(true);
    seconds(2);
    EXPECT_NEAR(distance(m->entity().position(), {0, 4, 0}), 0, 1e-3f);
    EXPECT_FALSE(m->candive) << "homing alone does not make it ready";
}

TEST_F(FormationEntry, ReadinessNeedsTheCountdownRunOutAndTheSpriteOnScreen) {
    MoveToStart* m = flyer({0.3f, 6, 0}, 1);
    m->dive = false;
    frames(1);
    seconds(0.5);
    // The countdown starts at 3.75, so half a second leaves about 3.25. Another 3.5 seconds take
    // it below zero, and only then may the enemy attack.
    EXPECT_NEAR(m->timer, 3.25f, 0.05f) << "the countdown runs down while homing";
    EXPECT_FALSE(m->CheckCanAttack());
    seconds(3.5);
    EXPECT_TRUE(m->CheckCanAttack());
    m->setEnabled(false);
    m->setEnabled(true);  // back from a dive: the countdown starts over
    EXPECT_FLOAT_EQ(m->timer, 3.75f);
    EXPECT_FALSE(m->CheckCanAttack());
    find("Formation/Spot1")->setPosition({0, 40, 0});  // the spot leaves the screen, the enemy follows
    // Waiting 4.5 seconds outlasts the restarted 3.75, so the countdown no longer holds the enemy
    // back and the refusal must come from the sprite being off screen.
    seconds(4.5);
    EXPECT_LE(m->timer, 0);
    EXPECT_FALSE(m->CheckCanAttack());
}

TEST_F(FormationEntry, DiscardBreaksOffAtWaypointFourAndIsDestroyedAtTheEnd) {
    struct Case {
        const char* path;
        float x;
        float endX;  // of the discard path flown: right if waypoint 4 lies right of 0, else left
    };
    // The third case starts on the right at x = 0.5 and still leaves to the left, which shows that
    // waypoint 4 decides the side and the starting half does not.
    for (Case c : {Case{"paths/entry", 0.5f, 2.502398f}, Case{"paths/entry", -0.5f, -2.502398f},
                   Case{"paths/centre_turn", 0.5f, -2.502398f}}) {
        SCOPED_TRACE(::testing::Message() << c.path << " at x " << c.x);
        Entity* e = world().createEntity("e3");
        e->setActive(false);
        auto* m = e->addComponent<MoveToStart>();
        m->_mStates = Mode::diveDiscard;
        m->dive = true;
        m->xmlRawFile = {*world().content()->resource(c.path)};
        e->setPosition({c.x, 6, 0});
        e->setActive(true);
        // The handle turns empty when the entity is destroyed, while the plain pointer `e` would
        // dangle. After this point the loop goes through the handle alone.
        Ref<Entity> alive = e;
        frames(1);
        EXPECT_EQ(m->vlist.size(), 5u) << "no end point in this mode";
        Vec3 last = e->position();
        until([&] {
            // `last` holds the position at the last check before destruction. That may lie a
            // little short of the path's end, so the comparisons allow 0.15.
            if (alive && !alive->isDestroying()) last = alive->position();
            return !alive;
        }, 15);
        EXPECT_FALSE(alive);
        EXPECT_NEAR(last.x, c.endX, 0.15f);
        EXPECT_NEAR(last.y, -4.946102f, 0.15f);
    }
}

TEST_F(FormationEntry, AnE4ComingHomeToTheLastThreeBecomesACarrierOneTimeInFive) {
    // `groupSize` includes the e4 itself, so a size of 3 means two others beside it. Each trial
    // imitates a return from a dive by disabling and enabling the component.
    auto carriersOutOf = [&](int groupSize, int trials) {
        Entity* g = world().createEntity("Group");
        for (int i = 1; i < groupSize; ++i) world().createEntity("Other", g);
        Entity* e = spawn("enemies/flyer", {0, 6, 0}, g);
        e->name = "e4";
        frames(1);  // initParent is taken at the first frame
        auto* m = e->getComponent<MoveToStart>();
        auto* dmg = e->getComponent<enemieDamage>();
        int carriers = 0;
        for (int i = 0; i < trials; ++i) {
            m->setEnabled(false);
            // Clearing the timer while the component is off means that a value of 3 right after
            // enabling can only come from that enabling.
            dmg->timer = 0;
            m->setEnabled(true);
            // The carrier routine starts with a power-up roll, which sets the lock-out at once.
            if (dmg->timer == 3) ++carriers;
        }
        world().destroy(g);
        frames(1);
        return carriers;
    };
    EXPECT_EQ(carriersOutOf(4, 400), 0);
    // One in five of 1000 trials is 200 on average with a standard deviation of about 12.6, so the
    // bounds of 160 and 240 lie a little over three deviations away.
    const int carriers = carriersOutOf(3, 1000);
    EXPECT_GT(carriers, 160);
    EXPECT_LT(carriers, 240);
}

TEST_F(FormationEntry, TheCacheCopyLooksNothingUpReadsNoPathAndStartsNoRoutine) {
    Entity* e = spawn("enemies/cache", {0.5f, 6, 0}, group);
    auto* m = e->getComponent<MoveToStart>();
    seconds(2);
    EXPECT_FALSE(m->originalPos);
    EXPECT_TRUE(m->vlist.empty());
    EXPECT_FLOAT_EQ(m->speed, 1) << "not scaled";
    EXPECT_TRUE(m->candive) << "left as the scene set it";
    EXPECT_FALSE(m->atk);
    EXPECT_EQ(e->position(), Vec3(0.5f, 6, 0));
}

TEST_F(FormationEntry, EnableEndsADiveAndDisableHandsTheGroupBack) {
    MoveToStart* m = flyer({0.3f, 6, 0}, 1);
    Entity& e = m->entity();
    auto* dive = e.getComponent<MoveAttack>();
    frames(1);
    // The scheduler is switched off by hand first, so finding it on afterwards can only be the
    // work of disabling the flyer.
    atk->setEnabled(false);
    m->setEnabled(false);
    EXPECT_TRUE(atk->enabled()) << "an enemy leaving the formation switches its group's scheduler on";
    EXPECT_EQ(e.getComponent<SpriteRenderer>()->sortingOrder, 1);
    // These lines put the enemy by hand into the state of a running dive: component on, triggered,
    // and without a parent. Enabling MoveToStart must undo all of it and put the sprite back to
    // sorting order 0.
    dive->setEnabled(true);
    dive->_triggered = true;
    e.setParent(nullptr);  // divers leave their group
    m->setEnabled(true);
    EXPECT_FALSE(dive->enabled());
    EXPECT_FALSE(dive->_triggered);
    EXPECT_EQ(e.parent(), group) << "attached to its group again";
    EXPECT_EQ(e.getComponent<SpriteRenderer>()->sortingOrder, 0);
}

TEST_F(FormationEntry, DestroyingAnEnemyDestroysItsSpot) {
    MoveToStart* m = flyer({0.3f, 6, 0}, 3);
    frames(1);
    // The handle to the spot is copied out first because `m` goes away together with the enemy.
    Ref<Entity> spot = m->originalPos;
    ASSERT_TRUE(spot);
    world().destroy(&m->entity());
    frames(1);
    EXPECT_FALSE(spot);
}

TEST(Homing, SlerpTurnsTheDirectionAndBlendsTheLength) {
    struct Case {
        Vec3 from, to;
        float t;
        Vec3 want;
    };
    const float r = std::sqrt(0.5f);
    // Halfway between lengths 1 and 2 the length is 1.5 and the direction 45 degrees, so both
    // coordinates are 1.5 times the root of one half, about 1.06. For the opposite vectors,
    // lengths 1 and 3 blend to 2 at a right angle to both.
    for (Case c : {Case{{1, 0, 0}, {0, 2, 0}, 0, {1, 0, 0}}, Case{{1, 0, 0}, {0, 2, 0}, 1, {0, 2, 0}},
                   Case{{1, 0, 0}, {0, 2, 0}, 0.5f, {1.5f * r, 1.5f * r, 0}},
                   Case{{1, 0, 0}, {0, 2, 0}, 7, {0, 2, 0}},              // clamped
                   Case{{0, 0, 0}, {2, 2, 0}, 0.25f, {0.5f, 0.5f, 0}},    // no direction: straight
                   Case{{1, 0, 0}, {-3, 0, 0}, 0.5f, {0, 2, 0}}}) {       // opposite: turns in the plane
        Vec3 got = slerpPoint(c.from, c.to, c.t);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f);
        // Opposite vectors may turn either way round, giving y = 2 or y = -2, so the sign of y is
        // dropped before comparing.
        EXPECT_NEAR(std::abs(got.y), c.want.y, 1e-5f);
        EXPECT_NEAR(got.z, c.want.z, 1e-5f);
    }
}

TEST_F(FormationEntry, XmlParserReadsTheDivePathForItsPosition) {
    Entity* e = world().createEntity("Parser");
    auto* p = e->addComponent<XMLParser>();
    const std::string doc = world().content()->resource("paths/point")->text;
    e->setPosition({1, 0, 0});
    p->parseXmlFile(doc);
    // The parser at x = 1 lies right of the 0.25 limit, so 1.5 is mirrored to -1.5. The closing
    // point at y = -7 takes the parser's own x and is not mirrored.
    EXPECT_EQ(p->waypoints, (std::vector<Vec3>{{-1.5f, -2.25f, 0}, {1, -7, 0}}));
    e->setPosition({0.25f, 0, 0});
    p->parseXmlFile(doc);  // appends to what it read before
    EXPECT_EQ(p->waypoints, (std::vector<Vec3>{{-1.5f, -2.25f, 0}, {1, -7, 0}, {1.5f, -2.25f, 0}, {0.25f, -7, 0}}));
}

}  // namespace
