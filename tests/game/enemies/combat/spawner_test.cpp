// Group spawners: where and when each release pattern places its enemies, repeats, the chain
// from one spawner to the next and the group's removal, what holds a group in place, and the
// bonus result's count-up and award.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/enemies/combat/spawner.h"
#include "game/enemies/flight/enemy_move.h"
#include "game/fixtures/waves/waves_scene.h"
#include "platform/ui/text.h"

using namespace sf;
using namespace sf::game;

namespace {

using Pattern = Spawner::mState;

// These tests build real spawners in a play scene, step it frame by frame and compare a log of
// what appeared with the times, places and parents each pattern should give. spawner() creates and
// wakes one, run() steps the world and fills `released`, and clearField() removes the tagged
// enemies so that a waiting spawner can move on. The log and the set of known enemies last for one
// test, so a test that loops over cases has to empty the log itself. Expected times count from a
// `start` taken just before the spawner is made.
struct Release {
    double t;
    std::string name;
    Vec3 pos;
    float turn;  // degrees about z
    Entity* parent;
};

struct Spawners : waves_fixture::PlayScene {
    std::vector<Release> released;
    // Packed references of enemies already logged, so one that stays on the field is noted once.
    // It is not emptied together with `released`, which keeps enemies of an earlier loop pass out
    // of the next pass's log.
    std::set<uint64_t> seen;
    Entity* group = nullptr;

    void SetUp() override {
        PlayScene::SetUp();
        frames(1);
        group = world().createEntity("Group");
    }
    // A spawner entity under `parent`, set up before it wakes; `active` false keeps it asleep.
    Spawner* spawner(Entity* parent, const std::function<void(Spawner&)>& set, Vec3 at = {}, bool active = true) {
        Entity* e = world().createEntity("Spawner", parent);
        // Asleep before the component is added, so that place and fields are all in when
        // setActive(true) wakes it. Waking acts at once: the bonus tests find the spawner moved as
        // soon as this method returns, with no frame stepped.
        e->setActive(false);
        e->setPosition(at);
        auto* s = e->addComponent<Spawner>();
        set(*s);
        if (active) e->setActive(true);
        return s;
    }
    // Steps `secs` seconds frame by frame, noting every new enemy as it appears.
    void run(double secs) {
        // Rounded, not cut off: a product such as 4.8 * 60 may land a hair under the whole number,
        // and truncating it would lose a frame.
        for (int i = 0; i < int(std::lround(secs * 60)); ++i) {
            // The search follows the step, so a release is stamped with the time at the end of its
            // frame. That is one reason the time checks allow a few frames.
            frames(1);
            std::vector<Entity*> all;
            world().findAllWithTag("invaders", all);
            for (Entity* e : all)
                if (seen.insert(Ref<Entity>(e).packed()).second)
                    released.push_back({world().time().time, e->name, e->position(), e->eulerAngles().z, e->parent()});
        }
    }
    // Leaves `released` as it is: the checks after a clear still see everything logged so far.
    void clearField() {
        std::vector<Entity*> all;
        world().findAllWithTag("invaders", all);
        for (Entity* e : all) world().destroy(e);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (auto& r : released) n.push_back(r.name);
        return n;
    }
};

// One step of the world in seconds; run() counts 60 of them to the second, and time tolerances are
// given in multiples of it.
constexpr double kFrame = 1.0 / 60;

TEST_F(Spawners, OneOfEachTemplatePerPassAtTheSpawnerWithTheTemplatesRotation) {
    for (bool toRoot : {false, true}) {
        SCOPED_TRACE(toRoot ? "detached to the scene root" : "under the spawner");
        released.clear();
        Entity* g = world().createEntity("Group");
        const double start = world().time().time;
        Spawner* s = spawner(g, [&](Spawner& s) {
            // count is the number of passes over this list here, so two templates and count 2 give
            // four releases, in the order Invader, Other, Invader, Other.
            s._enemies = {waves_fixture::templ("probe/invader"), waves_fixture::templ("probe/other")};
            s.count = 2;
            s.delay = 0.5f;
            s.initWait = 1;
            s.setparentnull = toRoot;
        }, {-1, 3, 0});
        // References, not pointers: both entities are destroyed during the test, and a reference
        // then tests false where a pointer would dangle.
        Ref<Entity> self = &s->entity(), groupRef = g;
        run(3);
        ASSERT_EQ(released.size(), 4u);
        EXPECT_EQ(names(), (std::vector<std::string>{"Invader", "Other", "Invader", "Other"}));
        for (size_t i = 0; i < released.size(); ++i) {
            // Release i is due at 1.0 + 0.5 * i, so the last at 2.5 s. Each wait ends on a whole
            // frame and the delays add up, so the tolerance grows with i: 6 frames (0.1 s) for the
            // first, 15 frames (0.25 s) for the fourth.
            EXPECT_NEAR(released[i].t - start, 1.0 + 0.5 * double(i), 3 * kFrame * double(i + 2)) << i;
            EXPECT_EQ(released[i].pos, Vec3(-1, 3, 0));
            // Even places in the log are the invader template, which is stored turned by 30
            // degrees; the other template has no turn.
            EXPECT_NEAR(released[i].turn, i % 2 == 0 ? 30 : 0, 1e-3f);
            EXPECT_EQ(released[i].parent, toRoot ? nullptr : &s->entity());
        }
        EXPECT_TRUE(self);
        // The spawner waits for an empty field, then for its settling time of 1 s. The check after
        // 0.4 s falls inside that wait and the one after another 0.8 s, 1.2 s in all, falls past
        // it.
        clearField();
        run(0.4);
        EXPECT_TRUE(self) << "the settling wait of initWait comes first";
        run(0.8);
        EXPECT_FALSE(self) << "nothing alive: the spawner goes";
        EXPECT_FALSE(groupRef) << "and, as the last of its group, takes the group with it";
    }
}

TEST_F(Spawners, RowsOfEachTemplateWaitTwiceAndForTheSpawnersOwnChildren) {
    const double start = world().time().time;
    // A second child of the group, so the spawner under test is not the last one there when it
    // goes.
    world().createEntity("OtherSpawner", group);
    Spawner* s = spawner(group, [](Spawner& s) {
        s._mStates = Pattern::spawner_type_2;
        s._enemies = {waves_fixture::templ("probe/invader"), waves_fixture::templ("probe/other")};
        // In this pattern count is the length of a row: two of the first template, then two of the
        // second, where the default pattern alternates them.
        s.count = 2;
        s.delay = 0.25f;
        s.initWait = 0.5f;
    }, {0.5f, 2, 0});
    Ref<Entity> self = &s->entity();
    run(2.5);
    ASSERT_EQ(released.size(), 4u);
    EXPECT_EQ(names(), (std::vector<std::string>{"Invader", "Invader", "Other", "Other"}));
    for (size_t i = 0; i < 4; ++i) {
        // initWait is 0.5 s but passes twice before the first release, hence 1.0 s. The rest
        // follow 0.25 s apart, up to 1.75 s.
        EXPECT_NEAR(released[i].t - start, 1.0 + 0.25 * double(i), 3 * kFrame * double(i + 3)) << i;
        EXPECT_EQ(released[i].pos, Vec3(0.5f, 2, 0));
        EXPECT_NEAR(released[i].turn, 0, 1e-3f) << "no rotation in rows";
    }
    // Put to sleep rather than removed: no longer alive, still the spawner's children.
    for (Entity* child : s->entity().children()) child->setActive(false);
    run(1);
    EXPECT_TRUE(self);
    for (Entity* child : s->entity().children()) world().destroy(child);
    run(0.5);
    EXPECT_FALSE(self);
}

TEST_F(Spawners, AtSpawnPointsOnAnEmptyFieldOneTemplateAtATime) {
    Entity* p0 = world().createEntity("P0");
    p0->setPosition({-2, 4, 0});
    Entity* p1 = world().createEntity("P1");
    p1->setPosition({2, 4, 0});
    group->setActive(false);
    // Its waveCount shows whether the pattern has finished: it stays 0 while the rock holds
    // everything back and becomes 1 after the third template has been released and cleared.
    auto* controller = group->addComponent<enemyMove>();
    group->setActive(true);
    Entity* rock = spawn("probe/rock");
    Spawner* s = spawner(group, [&](Spawner& s) {
        s._mStates = Pattern::spawner_type_3;
        s._enemies = {waves_fixture::templ("probe/invader"), waves_fixture::templ("probe/other"), waves_fixture::templ("probe/invader")};
        // Three templates on two points: the first goes to p0, the second to p1, and the third
        // wraps round to p0 again.
        s._spawner = {p0, p1};
        s.count = 1;
        s.initWait = 0.25f;
    });
    run(1.5);
    EXPECT_TRUE(released.empty()) << "a rock in the field holds the pattern back";
    EXPECT_EQ(controller->waveCount, 0);
    world().destroy(rock);
    // Each template waits until the field is empty, so every round gives it half a second to
    // appear, which covers the 0.25 s of initWait, and then clears it to let the next one come.
    for (int i = 0; i < 3; ++i) {
        run(0.5);
        clearField();
    }
    // Time after the last clear for the spawner to notice the empty field and count the wave.
    run(0.5);
    EXPECT_EQ(controller->waveCount, 1);
    ASSERT_EQ(released.size(), 3u);
    EXPECT_EQ(released[0].pos, p0->position());
    EXPECT_EQ(released[1].pos, p1->position());
    EXPECT_EQ(released[2].pos, p0->position());
    EXPECT_EQ(released[1].name, "Other");
    EXPECT_NEAR(released[0].turn, 0, 1e-3f);
    EXPECT_TRUE(s->entity().activeInHierarchy()) << "alone in its group it stays for the bonus count";
}

TEST_F(Spawners, AtSpawnPointsWithSiblingsTheSpawnerGoesAfterItsFirstTemplate) {
    // Made before the spawner, so that it catches the message logged on removal.
    waves_fixture::LogCapture log;
    Entity* p0 = world().createEntity("P0");
    // This sibling is what sets the case apart from the previous test: there the spawner was alone
    // in its group and went through its whole list, here it leaves after one template.
    world().createEntity("Sibling", group);
    Spawner* s = spawner(group, [&](Spawner& s) {
        s._mStates = Pattern::spawner_type_3;
        s._enemies = {waves_fixture::templ("probe/invader"), waves_fixture::templ("probe/other")};
        s._spawner = {p0};
        s.count = 2;
        s.delay = 0.1f;
    });
    Ref<Entity> self = &s->entity();
    run(1);
    // Both come from the first template, as count is 2; the second template is not reached, and
    // the size check after the clear confirms that it does not turn up later.
    EXPECT_EQ(names(), (std::vector<std::string>{"Invader", "Invader"}));
    clearField();
    run(0.5);
    EXPECT_FALSE(self);
    EXPECT_TRUE(log.saw("destroying from type1"));
    EXPECT_EQ(released.size(), 2u);
}

TEST_F(Spawners, SideBySideWithRandomSpacing) {
    const double start = world().time().time;
    Spawner* s = spawner(group, [](Spawner& s) {
        s._mStates = Pattern::spawner_type_m1;
        s._enemies = {waves_fixture::templ("probe/invader"), waves_fixture::templ("probe/other"), waves_fixture::templ("probe/invader")};
        s.count = 2;
        s.delay = 0.2f;
        s.initWait = 0.25f;
    }, {0.5f, 3, 2});
    Ref<Entity> self = &s->entity();
    // Long enough for the slowest run: 0.5 s of initial waits plus six gaps of at most 0.65 s,
    // tolerance included, make 4.4 s.
    run(5);
    ASSERT_EQ(released.size(), 6u);
    double last = start + 0.5;  // two initial waits
    for (size_t i = 0; i < released.size(); ++i) {
        const double gap = released[i].t - last;
        // With a delay of 0.2 s each gap lies between two and three times the delay. The lower
        // bound has almost no slack because a wait can end late but not early; the upper one
        // allows three frames.
        EXPECT_GE(gap, 0.4 - 1e-6) << i;
        EXPECT_LE(gap, 0.6 + 3 * kFrame) << i;
        last = released[i].t;
        // Each template stands 0.25 to the right of the one before: x is 0.5, 0.75 and 1.0, then
        // 0.5 again on the second pass. The spawner's z of 2 is dropped to 0.
        EXPECT_EQ(released[i].pos, Vec3(0.5f + 0.25f * float(i % 3), 3, 0)) << i;
        EXPECT_NEAR(released[i].turn, 0, 1e-3f);
    }
    clearField();
    run(0.2);
    EXPECT_FALSE(self);
}

TEST_F(Spawners, RandomDelayIsDrawnOnceForTheSpawnersLife) {
    const double start = world().time().time;
    Spawner* s = spawner(group, [](Spawner& s) {
        s._enemies = {waves_fixture::templ("probe/other")};
        s.count = 4;
        s.delay = 1;
        s._random = true;
    });
    // The draw happens in the first frame and overwrites `delay` itself, so the field read here is
    // the value that spaces all later releases.
    frames(1);
    const float drawn = s->delay;
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 1);
    // Four releases have three gaps of at most 1 s each, so 5 s covers even the largest draw.
    run(5);
    ASSERT_EQ(released.size(), 4u);
    EXPECT_NEAR(released[0].t - start, 2 * kFrame, 2 * kFrame);
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(released[i].t - released[i - 1].t, drawn, 1.5 * kFrame) << i;
    EXPECT_EQ(s->delay, drawn);
}

TEST_F(Spawners, QuickBonusNearEachTemplatesStoredPlaceThenTheRewardMarker) {
    Spawner* s = spawner(group, [](Spawner& s) {
        s._mStates = Pattern::spawn_quick_bonus;
        s._enemies = {waves_fixture::templ("probe/invader"), waves_fixture::templ("probe/other")};
        s.points = waves_fixture::templ("probe/marker");
        s.count = 3;
        s.delay = 0.1f;
    }, {-2, -2, 0});
    run(3);
    ASSERT_EQ(released.size(), 6u);
    std::set<float> offsets;
    for (const Release& r : released) {
        const bool invader = r.name == "Invader";
        const Vec3 stored = invader ? Vec3(1.5f, 2.5f, 0) : Vec3(-0.5f, 1, 0);
        // The place comes from the template's stored position, not from the spawner at (-2, -2): y
        // is raised by 1 and x is either kept or lowered by 1. An invader stored at x 1.5 thus
        // appears at 1.5 or 0.5, values a float holds exactly, so plain equality works.
        const float j = r.pos.x - stored.x;
        EXPECT_TRUE(j == 0 || j == -1) << j;
        offsets.insert(j);
        EXPECT_FLOAT_EQ(r.pos.y, stored.y + 1);
        EXPECT_EQ(r.pos.z, 0);
        EXPECT_NEAR(r.turn, invader ? 30 : 0, 1e-3f);
        EXPECT_EQ(r.parent, &s->entity());
    }
    EXPECT_EQ(offsets.size(), 2u) << "both offsets turn up over six draws";
    // The flyers end their paths switched off: nothing is alive, yet they are still children.
    const Vec3 firstAt = s->entity().child(0)->position();
    for (Entity* child : s->entity().children()) child->setActive(false);
    run(0.5);
    Entity* marker = find("RewardMarker");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->position(), firstAt);
    EXPECT_EQ(marker->parent(), nullptr);
    EXPECT_TRUE(s->entity().activeInHierarchy()) << "the spawner stays";
}

TEST_F(Spawners, RepeatsRunTheWholeReleaseAgainAndTheSpawnerWaitsForTheLast) {
    const double start = world().time().time;
    Spawner* s = spawner(group, [](Spawner& s) {
        s._enemies = {waves_fixture::templ("probe/invader")};
        s.count = 1;
        s.initWait = 0.5f;
        s.spawn_count_times = 2;
    });
    Ref<Entity> self = &s->entity();
    run(2.5);
    // One first release plus two repeats. Each goes through initWait again, so they come at 0.5,
    // 1.0 and 1.5 s, while spawn_count_times counts down to 0.
    ASSERT_EQ(released.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(released[i].t - start, 0.5 * double(i + 1), 4 * kFrame) << i;
    EXPECT_EQ(s->spawn_count_times, 0);
    EXPECT_TRUE(self);
    clearField();
    run(1.2);
    EXPECT_FALSE(self);
    EXPECT_EQ(released.size(), 3u);
}

TEST_F(Spawners, TheChainActivatesTheNextSpawnerAndTheLastRemovesTheGroup) {
    Ref<Entity> groupRef = group;
    Spawner* first = spawner(group, [](Spawner& s) {
        s._enemies = {waves_fixture::templ("probe/invader")};
        s.count = 1;
    });
    Spawner* second = spawner(group, [](Spawner& s) {
        s._enemies = {waves_fixture::templ("probe/other")};
        // The last argument leaves this one asleep; it has to be woken by the first spawner's
        // departure. Until then the living Invader keeps the first in place and the second off.
        s.count = 1;
    }, {}, false);
    Ref<Entity> firstRef = &first->entity(), secondRef = &second->entity();
    run(0.5);
    EXPECT_EQ(names(), std::vector<std::string>{"Invader"});
    EXPECT_FALSE(secondRef->activeSelf());
    clearField();
    run(0.5);
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(secondRef->activeSelf());
    EXPECT_EQ(names(), (std::vector<std::string>{"Invader", "Other"}));
    EXPECT_TRUE(groupRef);
    clearField();
    run(0.5);
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(groupRef);
}

TEST_F(Spawners, AnythingAliveAnywhereHoldsTheGroupInPlace) {
    struct Case {
        const char* holder;  // left in the scene, outside the group
        bool groupStays;
    };
    for (Case c : {Case{"probe/rock", true}, Case{"probe/other", true}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.holder ? c.holder : "nothing");
        Entity* g = world().createEntity("Group");
        Ref<Entity> groupRef = g;
        Entity* holder = c.holder ? spawn(c.holder) : nullptr;
        // Releases nothing; with something alive it waits, and its own timer removes it after 5 s.
        Spawner* s = spawner(g, [](Spawner& s) { s.checkDestroy = true; });
        Ref<Entity> self = &s->entity();
        // 4.8 s and then 0.4 s more straddle the 5 s timer. With a holder the spawner is still
        // there at 4.8 s and gone at 5.2 s, but its group remains; without one both have gone by
        // the first check.
        run(4.8);
        EXPECT_EQ(bool(self), c.holder != nullptr) << "nothing holds it: it goes at once";
        run(0.4);
        EXPECT_FALSE(self);
        EXPECT_EQ(bool(groupRef), c.groupStays);
        // Anything left alive would hold the next case's spawner as well, so the holder and a
        // surviving group are removed before the loop goes on.
        if (holder) world().destroy(holder);
        if (groupRef) world().destroy(g);
        run(0.1);
    }
}

TEST_F(Spawners, TheBonusResultCountsUpAndAwardsTheHits) {
    struct Case {
        int hits;
        bool leftover;  // an enemy still under the spawner
        std::string line;
        bool badge;
        int counted, award;
    };
    // Every hit is worth 100 points, and the award is 100 above the number counted up to: 12 hits
    // count to 1200 and pay 1300. With 40 hits and nothing left under the spawner the line shows
    // 50 and the badge lights, so it counts to 5000 and pays 5100. The 39 case lies just below
    // that limit; the 45 case is above it but loses the extra to a leftover.
    const Case cases[] = {{40, false, "Number of hits: 50", true, 5000, 5100},
                          {39, false, "Total Hits: 39", false, 3900, 4000},
                          {12, false, "Total Hits: 12", false, 1200, 1300},
                          {45, true, "Total Hits: 45", false, 4500, 4600}};
    Entity* panel = world().findWithTag("bonusRoundScore");
    Text* hitsLine = panel->child(0)->getComponent<Text>();
    Text* pointsLine = panel->child(1)->getComponent<Text>();
    Entity* badge = panel->child(0)->child(0);
    BonusHitRecord& record = sharedAsset<BonusHitRecord>("waves bonus result");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        // Set before the spawner is built, since the spawner takes its hits from this shared
        // record.
        record._numHits = c.hits;
        Entity* g = world().createEntity("BonusGroup");
        Ref<Entity> group(g);  // the spawner may take its group with it
        Spawner* s = spawner(g, [&](Spawner& s) {
            s.GiveBonus = true;
            s.bonusHitRecord.ptr = &record;
            s.initWait = 0.1f;
        }, {0.5f, 4, 3});
        const float left = gm().levelBounds.x;
        EXPECT_EQ(s->entity().position(), Vec3(1 - left, 4, 0)) << "moved just off its own side of the screen";
        // A child that is switched off still counts as left over, so being alive is not what
        // matters here.
        if (c.leftover) world().createEntity("Asleep", &s->entity())->setActive(false);
        Ref<Entity> self = &s->entity();
        const int before = score();
        // Blanked so that the final number of the previous case is not logged as the first step of
        // this one.
        pointsLine->setText("");
        std::vector<std::string> counts;
        // The cap of 240 frames (4 s) leaves room for the longest case: 50 steps of two frames,
        // 0.1 s of initWait and the closing second come to about 166 frames.
        for (int i = 0; i < 240 && self; ++i) {
            frames(1);
            const std::string& shown = pointsLine->text();
            if (!shown.empty() && (counts.empty() || counts.back() != shown)) counts.push_back(shown);
            // Line and badge are checked while the first number is showing, so they have to be
            // right from the start of the count.
            if (counts.size() == 1) {
                EXPECT_EQ(hitsLine->text(), c.line);
                EXPECT_EQ(badge->activeSelf(), c.badge);
            }
        }
        EXPECT_FALSE(self) << "the spawner goes a second after the award";
        std::vector<std::string> want;
        // The full list of texts, not just the last: 1200 points give 13 of them, from 0 to 1200,
        // and a skipped or repeated-out-of-order step fails the comparison.
        for (int p = 0; p <= c.counted; p += 100) want.push_back("Bonus Points: " + std::to_string(p));
        EXPECT_EQ(counts, want);
        EXPECT_EQ(score(), before + c.award);
        EXPECT_FALSE(panel->child(0)->activeSelf()) << "the result hides with its spawner";
        EXPECT_FALSE(badge->activeSelf());
        if (group) world().destroy(group.get());
        frames(1);
    }
}

TEST_F(Spawners, TheBonusResultIsPacedAtTwoHundredthsOfASecondPerStep) {
    BonusHitRecord& record = sharedAsset<BonusHitRecord>("waves bonus pace");
    record._numHits = 30;
    Spawner* s = spawner(group, [&](Spawner& s) {
        s.GiveBonus = true;
        s.bonusHitRecord.ptr = &record;
    }, {-0.5f, 4, 0});
    // The mirror of the case above: a spawner left of the centre goes 1 past the left bound, one
    // on the right 1 past the right.
    EXPECT_EQ(s->entity().position().x, gm().levelBounds.x - 1);
    Text* pointsLine = world().findWithTag("bonusRoundScore")->child(1)->getComponent<Text>();
    const double t0 = until([&] { return pointsLine->text() == "Bonus Points: 0"; }, 2);
    const double t1 = until([&] { return pointsLine->text() == "Bonus Points: 3000"; }, 5);
    EXPECT_GT(t0, 0);
    // 30 more steps of at least 0.02 s; each wait lasts whole frames of 1/60 s.
    EXPECT_NEAR(t1, 30 * 2 * kFrame, 3 * kFrame);
}

}  // namespace
