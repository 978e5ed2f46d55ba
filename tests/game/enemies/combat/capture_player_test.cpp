// The tractor beam: an attempt that touches nothing times out and makes no further attempts;
// capturing a single ship costs a life and the carrier takes the ship home; capturing a dual
// ship takes the second ship at once and the main one a quarter second later; shooting the
// carrier down releases the ship as a pick-up, sliding and falling, or in place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/enemies/combat/capture_player.h"
#include "game/fixtures/attack/attack_scene.h"
#include "game/player/double_ship_powerup.h"
#include "game/player/super_powerup.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/pool/pool.h"
#include "platform/render/sprite_renderer.h"

using namespace sf;
using namespace sf::game;

namespace {

// Spawns an idle enemy group and gives it four seconds to settle, then keeps its first e1 invader
// and that invader's beam. Tests place the player's ship under the beam or away from it, start a
// capture with attempt(), and wait for the resulting state.
struct Capture : attack_fixture::AttackScene {
    AttackEnabled* atk = nullptr;
    Entity* e1 = nullptr;
    CapturePlayer* beam = nullptr;
    void SetUp() override {
        AttackScene::SetUp();
        atk = spawn("groups/five_idle")->getComponent<AttackEnabled>();
        seconds(4);
        e1 = atk->_invaders_e1[0].get();
        beam = e1->getComponent<CapturePlayer>();
    }
    Entity& shipE() { return ship().entity(); }
    // The capture dive: formation entry off, the dive on, the beam on.
    void attempt() {
        atk->SetupAattack(e1);
        beam->setEnabled(true);
    }
    // A held ship is a child of its carrier, so finding it active at the top level shows that it
    // was let go. Inactive entities of the same name are skipped, and null means there is none.
    Entity* released(const std::string& name) {
        for (Entity* e : world().topLevel())
            if (e->name == name && e->activeInHierarchy()) return e;
        return nullptr;
    }
};

TEST_F(Capture, AnAttemptThatTouchesNothingIsAbandonedForGood) {
    // Well to the side of the enemy, so the beam has nothing to touch.
    shipE().setPosition({2.5f, -2.25f, 0});
    attempt();
    float lowest = 10;
    // Stops a tenth of a second short of the timeout, while the beam must still be open.
    seconds(CapturePlayer::kTimeout - 0.1);
    ASSERT_TRUE(beam->whirl);
    EXPECT_TRUE(beam->whirl->activeSelf());
    EXPECT_NEAR(e1->position().y, -1.05f, 1e-3f) << "hovering low";
    EXPECT_NEAR(e1->eulerAngles().z, 180, 0.5f) << "nose down";
    auto* home = e1->getComponent<MoveToStart>();
    until([&] {
        // Sampled at each check, because by the time home is enabled the enemy may no longer be at
        // its lowest point.
        lowest = std::min(lowest, e1->position().y);
        return home->enabled();
    }, 3);
    EXPECT_FALSE(beam->whirl) << "the beam is gone";
    EXPECT_LT(lowest, -10.5f) << "it fell off the bottom";
    EXPECT_TRUE(home->enabled());
    EXPECT_FALSE(beam->enabled());
    EXPECT_EQ(e1->parent(), &atk->entity());
    EXPECT_FALSE(beam->hasWhirl());
    // No further attempts.
    home->setEnabled(false);
    // Capturing is allowed again by hand, and the dive flag is reset for each try, so neither of
    // them can be what keeps the beam off.
    atk->canCapture = true;
    for (int i = 0; i < 20; ++i) {
        dive(e1)->attacking = false;
        dive(e1)->attackPattern();
        EXPECT_FALSE(beam->enabled());
    }
}

// The beam is built closed with its enemy and only opened by captures: a capture mid-fight
// makes no entity.
TEST_F(Capture, TheBeamIsMadeWithItsEnemyAndReopenedByEachAttempt) {
    ASSERT_TRUE(beam->whirl) << "ready before the first capture";
    // Copied, so that later checks can tell the same entity reopened from a new one put in its
    // place.
    const Ref<Entity> first = beam->whirl;
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->parent(), e1);
    EXPECT_TRUE(beam->hasWhirl());
    shipE().setPosition({2.5f, -2.25f, 0});
    attempt();
    until([&] { return first && first->activeSelf(); }, 3);
    ASSERT_TRUE(first);
    EXPECT_EQ(beam->whirl, first);
    EXPECT_NEAR(first->position().y, e1->position().y - 1.1f, 0.02f);
    // Switching the beam off in mid-attempt closes the whirl but keeps it, while running into the
    // timeout leaves none.
    beam->setEnabled(false);
    EXPECT_FALSE(first->activeSelf()) << "switched off with the beam";
    seconds(4);  // back in formation
    attempt();
    until([&] { return first && first->activeSelf(); }, 6);
    ASSERT_TRUE(first) << "kept, not destroyed";
    EXPECT_EQ(beam->whirl, first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->parent(), e1);
    EXPECT_NEAR(first->position().y, e1->position().y - 1.1f, 0.02f) << "opened under the enemy again";
    EXPECT_TRUE(first->getComponent<BoxCollider2D>()->enabled());
}

TEST_F(Capture, ASingleShipCaptureCostsALifeAndTheCarrierTakesTheShipHome) {
    // The process id keeps test runs side by side from writing to the same file.
    const auto trace = std::filesystem::temp_directory_path() / ("attack-capture-" + std::to_string(::getpid()) + ".jsonl");
    // Opened before the attempt so that the capture is recorded, and closed before the file is
    // read back.
    trace::open(trace.c_str());
    shipE().setPosition({e1->position().x, -2.25f, 0});
    const int lives = gm().lives;
    attempt();
    until([&] { return beam->HavePlayer; }, CapturePlayer::kTimeout);
    ASSERT_TRUE(beam->HavePlayer);
    EXPECT_NEAR(atk->timer, 5, 0.05f) << "the group holds its attacks for a while";
    seconds(0.4);
    Entity* held = beam->capturedShip.get();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->parent(), e1);
    EXPECT_EQ(held->getComponent<SpriteRenderer>()->sprite.name, shipE().getComponent<SpriteRenderer>()->sprite.name);
    EXPECT_NEAR(std::abs(held->eulerAngles().z - 180), 0, 0.5f) << "turned upside down";
    EXPECT_FALSE(shipE().getComponent<SpriteRenderer>()->enabled()) << "the player lost this ship";
    auto* home = e1->getComponent<MoveToStart>();
    until([&] { return home->enabled(); }, 10);
    EXPECT_TRUE(home->enabled()) << "the carrier flew home";
    EXPECT_TRUE(beam->HavePlayer);
    EXPECT_EQ(held->parent(), e1) << "and keeps the ship";
    // Lives are compared after this wait, which also gives the carrier time to reach its place.
    seconds(3);
    EXPECT_EQ(gm().lives, lives - 1);
    EXPECT_NEAR(distance(e1->position(), {-2.1f, 4, 0}), 0, 0.05f);
    trace::close();
    std::ifstream in(trace);
    int captures = 0;
    // Each true comparison adds 1. A line without an ev field yields an empty text and adds
    // nothing, and one capture must leave one event however long the ship is held.
    for (std::string line; std::getline(in, line);)
        captures += nlohmann::json::parse(line).value("ev", "") == "capture";
    EXPECT_EQ(captures, 1);
    std::filesystem::remove(trace);
}

TEST_F(Capture, AShieldedShipIsNotTaken) {
    shipE().setPosition({e1->position().x, -2.25f, 0});
    Entity* shield = world().createEntity("Shield", &shipE());
    ship().shields = shield;
    // Outlasts the whole attempt, so the timer does not run out while the ship is under the beam.
    ship().respawnTimer = 100;  // the shield of a fresh respawn
    attempt();
    // Nearly the full beam time passes with the ship placed straight below the enemy, so the
    // shield has to hold throughout.
    seconds(CapturePlayer::kTimeout - 0.2);
    EXPECT_FALSE(beam->HavePlayer);
    EXPECT_TRUE(shipE().getComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(beam->capturedShip);
}

TEST_F(Capture, ADualShipLosesItsSecondShipAtOnceAndTheMainOneAfterAQuarterSecond) {
    shipE().setPosition({e1->position().x, -2.25f, 0});
    ship().doubleShip();
    Entity* second = ship().player2.get();
    ASSERT_TRUE(second->activeSelf());
    // Taken after the second ship is added: losing both ships must still cost a single life.
    const int lives = gm().lives;
    attempt();
    until([&] { return beam->HavePlayer; }, CapturePlayer::kTimeout);
    ASSERT_TRUE(beam->HavePlayer);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(shipE().getComponent<SpriteRenderer>()->enabled()) << "the main ship still flies";
    // playercaptured names the template, while the ship spawned from it carries a name of its own,
    // checked below.
    EXPECT_EQ(beam->playercaptured.name, "ships/captured_dual");
    // Just past the quarter second after which the main ship follows.
    seconds(0.3);
    ASSERT_TRUE(beam->capturedShip);
    EXPECT_EQ(beam->capturedShip->name, "captured_ShipPowerup");
    EXPECT_FALSE(shipE().getComponent<SpriteRenderer>()->enabled()) << "then the main ship goes";
    seconds(3);
    EXPECT_EQ(gm().lives, lives - 1);
}

TEST_F(Capture, ShootingTheCarrierDownReleasesTheShipAsAPickUp) {
    struct Case {
        const char* templ;
        const char* name;
        bool staysAsSuper;
    };
    for (Case c : {Case{"ships/captured", "captured_ship", false}, Case{"ships/captured_dual", "captured_ShipPowerup", true}}) {
        SCOPED_TRACE(c.name);
        if (!e1) SetUp();
        // The held state is put together by hand instead of through a capture: the ship hangs on
        // the carrier and the beam's fields say so. All of this has to be in place before the
        // carrier is destroyed, since that is what triggers the release.
        Entity* held = world().service<ObjectPool>()->spawn(c.templ, e1->position() + Vec3{0, 0.5f, 0});
        held->setParent(e1);
        beam->capturedShip = held;
        beam->playercaptured.name = c.templ;  // as a capture of this kind leaves it
        beam->HavePlayer = true;
        // Noted before the release, as the slide time and height are measured from here.
        const Vec3 at = held->position();
        world().destroy(e1);
        frames(1);
        EXPECT_FALSE(atk->enabled()) << "the group stops attacking";
        Entity* free = released(c.name);
        ASSERT_TRUE(free);
        auto* box = free->getComponent<BoxCollider2D>();
        EXPECT_TRUE(box->enabled() && box->isTrigger) << "collectable";
        if (c.staysAsSuper) {
            EXPECT_EQ(free->tag, "SuperPowerup");
            EXPECT_TRUE(free->getComponent<SuperPowerup>() != nullptr);
        } else {
            EXPECT_EQ(free->tag, "powerup1");
            EXPECT_TRUE(free->getComponent<DoubleShipPowerup>()->enabled());
            // The ship starts left of the centre, so -at.x is the distance to cover: from the
            // formation place at x = -2.1 the slide takes 2.1 / 2 = 1.05 seconds.
            const double slide = until([&] { return free->position().x >= -1e-4f; }, 3);
            EXPECT_NEAR(slide, -at.x / 2, 0.05) << "slides to the centre at 2 units a second";
            EXPECT_NEAR(free->position().y, at.y, 1e-3f);
            seconds(1.9);
            EXPECT_LT(free->position().y, -8) << "falling to the bottom";
            seconds(0.2);
            EXPECT_FALSE(released(c.name)) << "fell to the bottom and went";
        }
        // Next case: a fresh group.
        e1 = nullptr;
        world().destroy(&atk->entity());
        if (free) world().destroy(free);
        frames(1);
        // The carrier is gone and its group has stopped attacking, so the next kind needs new
        // ones, given the same four seconds to settle as in SetUp.
        atk = spawn("groups/five_idle")->getComponent<AttackEnabled>();
        seconds(4);
        e1 = atk->_invaders_e1[0].get();
        beam = e1->getComponent<CapturePlayer>();
    }
}

}  // namespace
