// Enemy damage: health by kind, level and mode; hits from shots and from the ship; the kill's
// score, pop-up and bonus count; the fire reward for low hits; the power-up roll; and the bonus
// group's reward.
#include <gtest/gtest.h>

#include "game/enemies/bonus/bonus_points.h"
#include "game/enemies/combat/enemie_damage.h"
#include "game/enemies/combat/named_component.h"
#include "game/fixtures/waves/waves_scene.h"
#include "game/player/bonus_point_spawn_manager.h"
#include "game/player/special_points_vfx.h"
#include "game/player/super_powerup.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"

using namespace sf;
using namespace sf::game;

namespace {

// The tractor beam of an "e1" is another part's class; while it is not in the build, a stand-in
// registered under its name shows the damage rule.
class BeamStandIn : public Component {
    SF_COMPONENT(BeamStandIn)
public:
    // The tests only attach this component and switch it on or off, so it has no fields to
    // describe.
    static void describe(ClassBuilder<BeamStandIn>&) {}
};
// Registers at most one class: the first call that finds no "CapturePlayer" adds one under that
// name, and later calls return it from the first lookup.
const ClassInfo& beamClass() {
    if (const ClassInfo* real = Registry::get().find("CapturePlayer")) return *real;
    Registry::get().add<BeamStandIn>("CapturePlayer");
    return *Registry::get().find("CapturePlayer");
}

// Hits here are direct calls to the enemy's trigger handler, not physics contacts, so a test
// decides how many land and in which frame. The test of a shot in flight is the exception and lets
// physics deliver the hit.
struct Damage : waves_fixture::PlayScene {
    void SetUp() override {
        PlayScene::SetUp();
        seconds(0.75);  // past the hit gate of the first half second of play
    }
    // The name, scene health and bonus flag must be set before the one frame run here, because
    // that frame turns them into the enemy's starting health. Set the level and mode before
    // calling for the same reason. The pointer is only good until the enemy is destroyed.
    enemieDamage* enemy(const std::string& name, Vec3 at = {0, 3, 0}, float sceneHp = 0, bool bonus = false,
                        Entity* parent = nullptr) {
        Entity* e = spawn("enemies/target", at, parent);
        e->name = name;
        auto* d = e->getComponent<enemieDamage>();
        d->enemyMaxHp = sceneHp;
        d->bonus = bonus;
        frames(1);
        return d;
    }
    // The name matters as well as the tag: an "l1" can earn the fire reward and an "l2" does not.
    // The shot gets no rigidbody; a test that wants real contacts adds one.
    Entity* shot(const std::string& name = "l1") {
        Entity* s = world().createEntity(name);
        s->tag = "projectile";
        s->addComponent<BoxCollider2D>();
        return s;
    }
    void hit(enemieDamage* d, Entity* by) { d->onTriggerEnter(*by->getComponent<BoxCollider2D>()); }
    // Counts hits up to and including the one that marks the enemy as destroying, then runs a
    // frame so it is gone before the next case. Returns -1 if 30 hits do not kill; the largest
    // count expected here is 9.
    int hitsToKill(enemieDamage* d) {
        Entity* s = shot();
        Ref<Entity> e = &d->entity();
        for (int n = 1; n <= 30; ++n) {
            hit(d, s);
            if (e->isDestroying()) {
                frames(1);
                return n;
            }
        }
        return -1;
    }
    // A seed whose draws at the next hit (the hit gate's spread, then the power-up roll) roll lucky.
    static uint64_t luckySeed(bool lucky) {
        // Tries seeds from 1 upwards on a private generator, so the search leaves the game's own
        // random state alone.
        for (uint64_t s = 1;; ++s) {
            Random r(s);
            // Skips the hit gate's draw so that the next one is the power-up roll. If a hit ever
            // draws more numbers, or in another order, this must follow, or the seeds will steer
            // the wrong draw.
            r.next();
            if ((r.range(0, 1) >= 0.993f) == lucky) return s;
        }
    }
};

TEST_F(Damage, HealthByKindLevelAndModeAndTheHitThatKills) {
    struct Case {
        const char* name;
        int level;
        bool arcade;
        float sceneHp;
        bool bonus;
        float hp;
        int hits;  // the kill comes on the hit after the count reaches 0
    };
    // Each hit takes 1, and the kill needs a hit that finds health at 0 or below. So 7.12 drops to
    // 0.12 after seven hits and -0.88 after eight, and the ninth kills. The arcade "e1" rows fit 7
    // + 0.12 per level: 7.12 at level 1, 7.6 at level 5. Health stops at 8, as the scene value of
    // 12 shows, and a bonus enemy has 1 whatever its level or mode.
    const Case cases[] = {
        {"e1", 3, false, 0, false, 3, 4},      {"e3", 3, false, 0, false, 2, 3},
        {"e2", 3, false, 0, false, 1, 2},      {"e4", 3, false, 0, false, 1, 2},
        {"e9", 3, false, 4, false, 4, 5},      // no kind code: the scene's value
        {"e1", 1, true, 0, false, 7.12f, 9},   {"e3", 1, true, 0, false, 5.12f, 7},
        {"e4", 1, true, 0, false, 3.12f, 5},   {"e1", 5, true, 0, false, 7.6f, 9},
        {"e2", 11, true, 0, false, 7.015f, 9},  // from level 6 the scene's value is the base
        {"e4", 11, true, 1, false, 8, 9},      {"e2", 21, true, 0, false, 8, 9},
        {"e1", 7, false, 5, false, 5, 6},      {"e1", 7, false, 12, false, 8, 9},
        {"e1", 5, false, 5, false, 3, 4},      {"e1", 6, false, 5, false, 5, 6},  // either side of the switch
        {"e1", 20, true, 3, true, 1, 2},       {"e3", 0, false, 0, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " level " << c.level << (c.arcade ? " arcade" : " classic"));
        gm().level = c.level;
        gm().arcade = c.arcade;
        enemieDamage* d = enemy(c.name, {0, 3, 0}, c.sceneHp, c.bonus);
        EXPECT_FLOAT_EQ(d->enemyMaxHp, c.hp);
        EXPECT_FLOAT_EQ(d->enemyCurrentHP, c.hp);
        EXPECT_EQ(hitsToKill(d), c.hits);
    }
}

// Distance to the ship decides the doubling. The enemies at y 1.4 and 1.5 are 3.65 and 3.75 away
// and pay double; the ones at (0, 3) and (3, 1) are 5.25 and about 4.42 away and pay the plain
// points.
TEST_F(Damage, AKillScoresItsPointsDoubledAtCloseRangeOnce) {
    struct Case {
        Vec3 at;
        int scene;
        int points;
    };
    // The ship stands at (0, -2.25).
    for (Case c : {Case{{0, 3, 0}, 10, 50}, Case{{0, 1.4f, 0}, 10, 100}, Case{{3, 1, 0}, 80, 80},
                   Case{{0, 1.5f, 0}, 80, 160}}) {
        SCOPED_TRACE(::testing::Message() << "at y " << c.at.y << " scorePoint " << c.scene);
        enemieDamage* d = enemy("e2", c.at);
        d->scorePoint = std::max(c.scene, 50);  // as the first frame leaves it
        const int before = score();
        Entity* s = shot();
        hit(d, s);  // health 1 -> 0
        EXPECT_EQ(score(), before);
        hit(d, s);  // the kill
        hit(d, s);  // the same frame: already dead, not scored again
        EXPECT_EQ(score(), before + c.points);
        frames(1);
    }
}

// An enemy that appears where a shot already flies starts with its health, then takes the hit:
// one hit's damage, not a death scored at point-blank range.
TEST_F(Damage, AnEnemyMadeOnTopOfAShotInFlightTakesOneHit) {
    const float full = enemy("e1", {2, 4, 0})->enemyCurrentHP;
    // With more than 1 health, a single hit must leave the enemy alive and above 0, so the checks
    // below can tell one hit from a kill.
    ASSERT_GT(full, 1);
    Entity* s = shot();
    s->addComponent<Rigidbody2D>();
    s->setPosition({0, 3, 0});
    frames(2);
    const int before = score();
    // Made where a spawner's routine makes it, late in a frame; the next frame is a slow one,
    // with two fixed steps (at 30 frames a second).
    Entity* made = spawn("enemies/target", {0, 3, 0});
    // Named before its first frame, since the kind is read from the name when health is set.
    made->name = "e1";
    auto* d = made->getComponent<enemieDamage>();
    Ref<Entity> e = made;
    for (int i = 0; i < 3; ++i) h.engine.frame(1.0 / 30);
    ASSERT_TRUE(e && !e->isDestroying());
    EXPECT_EQ(d->enemyCurrentHP, full - 1);
    EXPECT_EQ(score(), before);
}

TEST_F(Damage, TheKillShowsItsPopUpAndCountsBonusStageKills) {
    Entity* registry = world().createEntity("Pickups");
    // Kept inactive while the list is filled, so the manager wakes with its pop-ups already in
    // place.
    registry->setActive(false);
    auto* pickups = registry->addComponent<bonusPointSpawnManager>();
    for (int i = 0; i < 7; ++i) pickups->PointsTextPopUp.push_back(waves_fixture::templ("popups/p" + std::to_string(i)));
    registry->setActive(true);
    BonusHitRecord& record = sharedAsset<BonusHitRecord>("waves damage kills");
    // All four enemies share this record, so it starts from a known count that is not 0, and the
    // total at the end shows kills being added to it.
    record._numHits = 5;

    struct Case {
        const char* name;
        Vec3 at;
        const char* popup;
        int bonusToGive;
    };
    for (Case c : {Case{"e1", {0, 1, 0}, "popup1", 0}, Case{"e1", {0, 4, 0}, "popup0", 0},
                   Case{"e2", {0, 1, 0}, "popup6", 50}, Case{"e3", {0, 4, 0}, "popup6", 50}}) {
        SCOPED_TRACE(::testing::Message() << c.name << " at y " << c.at.y);
        enemieDamage* d = enemy(c.name, c.at);
        d->bonusPointsHitRecord.ptr = &record;
        // At 0 health the next hit is the kill, whatever health the kind started with.
        d->enemyCurrentHP = 0;
        hit(d, shot());
        Entity* popup = find(c.popup);
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->parent(), nullptr);
        EXPECT_EQ(popup->position(), c.at);
        EXPECT_EQ(popup->getComponent<specialPointsVFX>()->bonus_to_give, c.bonusToGive);
        EXPECT_TRUE(d->_triggered);
        // The last two cases both expect "popup6", so a leftover pop-up could be found in place of
        // the new one.
        world().destroy(popup);
        frames(1);
    }
    // 5 to begin with plus four kills, one for each case.
    EXPECT_EQ(record._numHits, 9);
}

TEST_F(Damage, LowHitsLetTheShipFireSooner) {
    PlayerController* ship = PlayerController::current.get();
    ASSERT_TRUE(ship);
    Entity* second = world().createEntity("SecondShip");
    struct Case {
        const char* shotName;
        float y;
        bool superFire, secondShip;
        float gained;
    };
    for (Case c : {Case{"l1", 1, false, false, 0.015f}, Case{"l1", 1, true, true, 0.03f},
                   Case{"l1", 1, true, false, 0.015f}, Case{"l1", 1, false, true, 0.015f},
                   Case{"l1", 1.75f, false, false, 0}, Case{"l2", 1, false, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.shotName << " at y " << c.y << " super " << c.superFire << " second "
                                          << c.secondShip);
        enemieDamage* d = enemy("e1", {0, c.y, 0});
        ship->superFire = c.superFire;
        ship->player2 = c.secondShip ? second : nullptr;
        // A fixed starting point, so the reward shows as the amount taken off: 0.015 leaves
        // 99.985. The doubled 0.03 needs both super fire and a second ship; either alone gives the
        // single reward.
        ship->nextFire = 100;
        hit(d, shot(c.shotName));
        EXPECT_NEAR(100 - ship->nextFire, c.gained, 1e-5f);
        world().destroy(&d->entity());
        frames(1);
    }
}

TEST_F(Damage, APowerUpDropsOnlyOnALuckyRollOfAFreshStrongEnemy) {
    Entity* registry = world().createEntity("Pickups");
    registry->setActive(false);
    registry->addComponent<bonusPointSpawnManager>()->powerups.push_back(waves_fixture::templ("pickups/powerup"));
    registry->setActive(true);
    auto drops = [&] {
        std::vector<Entity*> found;
        world().findAllWithTag("powerup1", found);
        return found.size();
    };
    gm().level = 1;
    gm().arcade = true;
    enemieDamage* strong = enemy("e3");  // 5.12
    // The strong enemy already took its arcade health in the frame run by enemy(), so changing the
    // mode now affects only the weak one.
    gm().arcade = false;
    enemieDamage* weak = enemy("e1");  // 3: not above 3
    Entity* s = shot();

    // Reseeded right before each hit, with no frame in between, so nothing else can use up the
    // draws the seed was picked for.
    rng().reseed(luckySeed(true));
    hit(weak, s);
    EXPECT_EQ(drops(), 0u);
    rng().reseed(luckySeed(false));
    hit(strong, s);
    EXPECT_EQ(drops(), 0u);
    EXPECT_FLOAT_EQ(strong->timer, 3) << "every roll locks the next ones out";
    seconds(2);
    rng().reseed(luckySeed(true));
    hit(strong, s);
    EXPECT_EQ(drops(), 0u) << "hit again within 3 s";
    // Longer than a whole 3 s lock, so the roll is open again. Two hits have brought the enemy
    // from 5.12 to 3.12, which is still above 3; one more hit before this point would not be.
    seconds(3.1);
    rng().reseed(luckySeed(true));
    hit(strong, s);
    ASSERT_EQ(drops(), 1u);
    Entity* drop = world().findWithTag("powerup1");
    EXPECT_EQ(drop->position(), strong->entity().position());
    auto* box = drop->getComponent<BoxCollider2D>();
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FALSE(drop->getComponent<Rigidbody2D>()->isKinematic());
}

TEST_F(Damage, TheShipHurtsEnemiesExceptTheE1CapturingIt) {
    Entity* ship = find("player");
    // The handler accepts any component, so the ship's first one is enough to stand for contact
    // with the ship.
    Component& shipPart = *ship->components().front();
    for (bool beamOn : {true, false}) {
        SCOPED_TRACE(beamOn ? "beam on" : "beam off");
        enemieDamage* d = enemy("e1");
        Component* beam = d->entity().addComponent(beamClass());
        beam->setEnabled(beamOn);
        d->onTriggerEnter(shipPart);
        // An "e1" starts with 3 here: the enabled beam blocks the damage, while a disabled one
        // lets 1 through.
        EXPECT_FLOAT_EQ(d->enemyCurrentHP, beamOn ? 3 : 2);
        world().destroy(&d->entity());
        frames(1);
    }
    enemieDamage* other = enemy("e3");
    other->entity().addComponent(beamClass());  // only an e1 is shielded by its beam
    other->onTriggerEnter(shipPart);
    EXPECT_FLOAT_EQ(other->enemyCurrentHP, 1);
}

TEST_F(Damage, TheLastEnemyOfABonusGroupPaysDropsItsPowerUpAndRemovesTheGroup) {
    Entity* group = world().createEntity("BonusGroup");
    group->setActive(false);
    group->addComponent<bonusPoints>()->powerup = waves_fixture::templ("pickups/super");
    group->setActive(true);
    enemieDamage* first = enemy("e2", {-1, 4, 0}, 0, true, group);
    enemieDamage* last = enemy("e2", {1, 4, 0}, 0, true, group);
    const int before = score();
    Entity* s = shot();
    for (enemieDamage* d : {first, last}) {
        // Bonus enemies have 1 health, so two hits kill each. The frame after each pair lets the
        // first enemy go before the last one is hit.
        hit(d, s);
        hit(d, s);
        frames(1);
    }
    // Both enemies are over 6 units from the ship, so neither 50 is doubled. The last kill adds
    // three times 50 for the group, 250 in all.
    EXPECT_EQ(score(), before + 50 + 50 + 3 * 50);
    Entity* drop = world().findWithTag("powerup1");
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->name, "SuperPowerupDrop");
    EXPECT_TRUE(drop->getComponent<SuperPowerup>());
    EXPECT_TRUE(drop->getComponent<BoxCollider2D>()->enabled());
    Component* timer = componentNamed(*drop, "DestroyThis");
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->enabled());
    frames(1);
    EXPECT_FALSE(find("BonusGroup"));
}

}  // namespace
