// The return home and the group flight: a carrier of a captured ship keeps its place, side wings
// trail their leader at the set offsets, carry on as plain divers when it dies and go home with
// it, and only the first diver of a wave of dives takes wings.
#include <gtest/gtest.h>

#include <cmath>

#include "game/enemies/combat/capture_player.h"
#include "game/enemies/combat/off_screen_destroyer.h"
#include "game/enemies/flight/follow_side_wing.h"
#include "game/enemies/flight/marker_manager.h"
#include "game/fixtures/attack/attack_scene.h"

using namespace sf;
using namespace sf::game;

namespace {

// The tests start dives directly through SetupAattack on an idle group of five and follow a
// leader, its two side wings and the lone e4. A leader that takes wings gets a MarkerManager, and
// each wing gets a FollowSideWing that trails the markers while its own dive is off. The flight
// ends when the leader dies, after which the wings dive alone, or when it heads home, after which
// they rejoin the group. SetUp steps four seconds before taking the pointers, so every test begins
// with the enemies in place.
struct GroupFlight : attack_fixture::AttackScene {
    AttackEnabled* atk = nullptr;
    Entity *e1 = nullptr, *w0 = nullptr, *w1 = nullptr, *e4 = nullptr;
    void SetUp() override {
        AttackScene::SetUp();
        ship().entity().setPosition({2.5f, -2.25f, 0});
        atk = &*spawn("groups/five_idle")->getComponent<AttackEnabled>();
        seconds(4);
        e1 = atk->_invaders_e1[0].get();
        w0 = atk->_invaders_e3[0].get();
        w1 = atk->_invaders_e3[1].get();
        e4 = atk->_invaders_e4[0].get();
    }
    // Gives null for a follower that is switched off, not just for a missing one: after a flight
    // it is null although countOf still finds the component.
    static FollowSideWing* follower(Entity* e) { return FollowSideWing::of(*e); }
    // Counts components of exactly this class, switched off or not, and leaves out those being
    // destroyed. That shows whether a second flight added a duplicate.
    static size_t countOf(const Entity* e, const ClassInfo& cls) {
        size_t n = 0;
        for (const auto& c : e->components()) n += &c->cls() == &cls && !c->isDestroying();
        return n;
    }
};

TEST_F(GroupFlight, AReturningCarrierOfACapturedShipKeepsItsPlace) {
    struct Case {
        bool holds;
        Vec3 after;
    };
    for (Case c : {Case{true, {1, 2, 0}}, Case{false, {0, 11, 0}}}) {
        SCOPED_TRACE(c.holds);
        // Both cases use the same enemy, so homing, parent and place are put back each time. No
        // frame runs between the call and the check, so the position is the direct result of
        // _resetPosition: kept at (1, 2) with a captured ship, else moved to (0, 11).
        e1->getComponent<MoveToStart>()->setEnabled(false);
        e1->setParent(nullptr);
        e1->setPosition({1, 2, 0});
        e1->getComponent<CapturePlayer>()->HavePlayer = c.holds;
        dive(e1)->_resetPosition(e1);
        EXPECT_EQ(e1->position(), c.after);
        auto* watch = e1->getComponent<OffScreenDestroyer>();
        EXPECT_TRUE(watch && watch->enabled()) << "a returning diver is cleared away off screen";
    }
}

TEST_F(GroupFlight, WingsTrailTheLeaderAtTheirOffsets) {
    atk->SetupAattack(e1);
    EXPECT_EQ(dive(e1)->_mStates, MoveAttack::mState::groupFlight);
    ASSERT_TRUE(follower(w0) && follower(w1));
    EXPECT_EQ(follower(w0)->leader, Ref<Entity>(e1));
    EXPECT_EQ(w0->parent(), nullptr) << "wings leave the group";
    EXPECT_TRUE(e1->getComponent<MarkerManager>() != nullptr);
    for (int f = 0; f < 40; ++f) {
        frames(1);
        if (f < 5) continue;  // the trail fills
        SCOPED_TRACE(f);
        const int s0 = w0->siblingIndex(), s1 = w1->siblingIndex();
        // The wings stand 0.7 apart, less 0.005 for each step between their sibling indices. With
        // indices 3 and 4 that gives 0.7 + 0.005 = 0.705.
        EXPECT_NEAR(w0->position().x - w1->position().x, 0.7f - 0.005f * float(s0 - s1), 1e-4f)
            << "first wing on the right, second on the left, of one marker";
        EXPECT_NEAR(w0->position().y, w1->position().y, 1e-4f);
        // Taking the wing's offset away gives back the marker it follows, which can then be
        // compared with the leader's own position.
        const Vec3 marker = w0->position() - FollowSideWing::firstWingOffset(s0);
        EXPECT_LT(distance(marker, e1->position()), 0.5f) << "a few steps behind the leader";
        EXPECT_FALSE(dive(w0)->enabled());
        EXPECT_LE(e1->getComponent<MarkerManager>()->markerList.size(), MarkerManager::kMaxMarkers);
    }
}

TEST_F(GroupFlight, WingsOfADeadLeaderDiveOnTheirOwn) {
    atk->SetupAattack(e1);
    seconds(0.3);
    // From here e1 points to a destroyed entity and must not be used; the next frames give the
    // wings time to notice.
    world().destroy(e1);
    frames(3);
    for (Entity* w : {w0, w1}) {
        EXPECT_EQ(follower(w), nullptr);
        EXPECT_TRUE(dive(w)->enabled());
        EXPECT_EQ(dive(w)->_mStates, MoveAttack::mState::diveAttack);
        EXPECT_TRUE(dive(w)->attacking);
    }
}

TEST_F(GroupFlight, WingsGoHomeWithTheirLeader) {
    atk->SetupAattack(e1);
    auto* leaderHome = e1->getComponent<MoveToStart>();
    until([&] { return leaderHome->enabled(); }, 10);
    // until() also returns when its 10 s run out, so the switch is checked again before the wings
    // are judged.
    ASSERT_TRUE(leaderHome->enabled());
    // The wings react to the leader's return a little later, not in the same call.
    frames(2);
    for (Entity* w : {w0, w1}) {
        EXPECT_EQ(follower(w), nullptr);
        EXPECT_TRUE(w->getComponent<MoveToStart>()->enabled());
        EXPECT_EQ(w->parent(), &atk->entity());
    }
    seconds(3);
    EXPECT_NEAR(w0->position().y, 4, 0.01f) << "home on its own spot";
}

// Components a dive needs stay on the enemies and are switched on again, so that a busy fight
// makes none: a second flight after the wings came home trails as the first did.
TEST_F(GroupFlight, ASecondFlightReusesTheFollowersAndTheWatch) {
    auto* leaderHome = e1->getComponent<MoveToStart>();
    // Kept outside the loop so that the second flight can be compared with the components of the
    // first; a reference also shows if one of them was destroyed in between.
    Ref<FollowSideWing> firstFollower[2];
    Ref<OffScreenDestroyer> firstWatch;
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        atk->SetupAattack(e1);
        ASSERT_EQ(dive(e1)->_mStates, MoveAttack::mState::groupFlight);
        for (int i = 0; i < 2; ++i) {
            Entity* w = i ? w1 : w0;
            ASSERT_TRUE(follower(w));
            EXPECT_EQ(follower(w)->leader, Ref<Entity>(e1));
            EXPECT_EQ(w->parent(), nullptr);
            if (flight == 0) firstFollower[i] = follower(w);
            else EXPECT_EQ(firstFollower[i].get(), follower(w)) << "the same follower, switched on again";
        }
        frames(10);
        const Vec3 marker = w0->position() - FollowSideWing::firstWingOffset(w0->siblingIndex());
        EXPECT_LT(distance(marker, e1->position()), 0.5f) << "trailing again";
        until([&] { return leaderHome->enabled(); }, 10);
        ASSERT_TRUE(leaderHome->enabled());
        frames(2);
        for (Entity* w : {w0, w1}) {
            EXPECT_EQ(follower(w), nullptr);
            EXPECT_EQ(w->parent(), &atk->entity());
        }
        auto* watch = e1->getComponent<OffScreenDestroyer>();
        ASSERT_TRUE(watch);
        if (flight == 0) firstWatch = watch;
        else EXPECT_EQ(firstWatch.get(), watch) << "the same watch";
        seconds(3);  // all home and settled
        // The next SetupAattack needs a leader that is ready again, and being home does not yet
        // mean that.
        until([&] { return leaderHome->CheckCanAttack(); }, 3);
    }
    // After two flights each wing still has one follower and the leader one MarkerManager:
    // switched off at home, reused, not added again.
    for (Entity* w : {w0, w1}) EXPECT_EQ(countOf(w, FollowSideWing::classInfo()), 1u);
    EXPECT_EQ(countOf(e1, MarkerManager::classInfo()), 1u);
}

TEST_F(GroupFlight, OnlyTheFirstDiverTakesWingsAndALoneE4FliesAlone) {
    // `diving` is what decides about wings: at 1 the e1 goes as a plain diver, and it is put back
    // to 0 below so that the e4 counts as the first of a new wave.
    atk->diving = 1;  // another dive is under way
    atk->SetupAattack(e1);
    EXPECT_EQ(dive(e1)->_mStates, MoveAttack::mState::diveAttack);
    EXPECT_EQ(follower(w0), nullptr);
    EXPECT_EQ(e1->getComponent<MarkerManager>(), nullptr);

    atk->diving = 0;
    atk->SetupAattack(e4);  // the group's only e4
    // The state is groupFlight even without anyone to lead, so the state alone does not prove that
    // there are wings; the empty list and the absent MarkerManager do.
    EXPECT_EQ(dive(e4)->_mStates, MoveAttack::mState::groupFlight);
    EXPECT_TRUE(dive(e4)->flySideWing.empty());
    EXPECT_EQ(e4->getComponent<MarkerManager>(), nullptr);
}

}  // namespace
