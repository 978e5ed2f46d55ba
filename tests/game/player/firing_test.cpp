// The ship's shots: cadence, the patterns by firing state, boost icons and level, automatic
// fire, the on-screen fire area and the smoke-test spray.
#include "ship_scene.h"

#include "platform/ui/button.h"

namespace sf::game::ship_fixture {
namespace {

using Firing = ShipScene;

// Checks what the ship fires and when, by two routes. Tests of patterns and templates call
// volley(), which clears live shots and fires at once; describeVolley turns the resulting entities
// into Shot values that compare exactly. Tests of timing and input run frames instead and count
// "player_laser" entries in the sound log. Reading that log empties it, so a count covers only the
// time since the previous read. Flags are set straight on the ship and game manager, so loops over
// cases must undo what would leak into the next one.
struct Shot {
    std::string name;
    float dx, dy, turn;  // offset from the ship, and degrees about z (-180..180)
    bool operator==(const Shot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shot& s) {
    return os << s.name << " (" << s.dx << ", " << s.dy << ") " << s.turn << "deg";
}

// Maps an angle such as 359 to -1, so a slight clockwise turn matches the signed value in the
// tables; 180 itself stays 180.
float signedAngle(float deg) { return deg > 180 ? deg - 360 : deg; }
// Rounding to hundredths removes position noise, which lets Shot's defaulted == compare floats
// exactly.
float rounded(float v) { return std::round(v * 100) / 100; }

std::vector<Shot> describeVolley(const std::vector<Entity*>& shots, Vec3 ship) {
    std::vector<Shot> out;
    for (Entity* s : shots) {
        Vec3 p = s->position();
        EXPECT_EQ(p.z, 0);
        out.push_back({s->name, rounded(p.x - ship.x), rounded(p.y - ship.y), std::round(signedAngle(s->eulerAngles().z))});
    }
    // Sorted by dx, then name, so the result does not depend on the order in which the world lists
    // its shots.
    std::sort(out.begin(), out.end(), [](const Shot& a, const Shot& b) { return a.dx != b.dx ? a.dx < b.dx : a.name < b.name; });
    return out;
}

TEST_F(Firing, PatternsByStateBoostIconsAndLevel) {
    enum State { Single, Double, Super };
    struct Case {
        const char* what;
        State state;
        bool bossMode;
        int icons;
        int level;
        std::vector<Shot> expect;
    };
    const Shot centre{"l1", 0, 0.45f, 0}, left{"l1", -0.35f, 0.25f, 0}, right{"l3", 0.35f, 0.25f, 0};
    const Shot l4{"l4", 0.01f, 0.85f, 0}, l5{"l5", -0.2f, 0.85f, -1}, l6{"l6", 0.2f, 0.85f, 1};
    // Boost icons count only for a super ship in boss mode: two add l4, while three replace it
    // with the angled pair l5 and l6. The level limit is exclusive: 30 adds nothing, 31 adds the
    // centre shot.
    const Case cases[] = {
        {"single", Single, false, 0, 0, {centre}},
        {"single ignores boost icons", Single, true, 3, 40, {centre}},
        {"double: ship and second ship", Double, false, 0, 0, {{"l1", 0, 0.15f, 0}, {"l2", 0.75f, 0.15f, 0}}},
        {"classic super", Super, false, 2, 0, {left, right}},
        {"boss mode super, 1 icon", Super, true, 1, 0, {left, right}},
        {"boss mode super, 2 icons", Super, true, 2, 0, {left, right, l4}},
        {"boss mode super, 3 icons", Super, true, 3, 0, {l5, left, right, l6}},
        {"super at level 30", Super, false, 0, 30, {left, right}},
        {"super past level 30", Super, false, 0, 31, {left, centre, right}},
        {"boss mode super, 3 icons, past level 30", Super, true, 3, 31, {l5, left, centre, right, l6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ship->anim->setBool("isSuper", c.state == Super);
        if (c.state == Double) ship->doubleShip();
        gm().arcade = c.bossMode;
        gm().level = c.level;
        ship->powerupboostcount = c.icons;
        auto expect = c.expect;
        // The table lists shots in reading order, so it needs the same sort as describeVolley: l5,
        // left, right, l6 becomes left (-0.35), l5 (-0.2), l6 (0.2), right (0.35).
        std::sort(expect.begin(), expect.end(), [](const Shot& a, const Shot& b) { return a.dx != b.dx ? a.dx < b.dx : a.name < b.name; });
        EXPECT_EQ(describeVolley(volley(), shipPos()), expect);
        if (c.state == Double) {
            // An expired timer makes the next frame drop the second ship; otherwise the cases that
            // follow would start in the double state.
            ship->powerupTimer = -1;
            h.frames(1);
            ASSERT_FALSE(ship->doubleFire);
        }
    }
}

TEST_F(Firing, CadenceFollowsFireRate) {
    for (float rate : {0.25f, 0.1f}) {
        SCOPED_TRACE(rate);
        ship->fireRate = rate;
        ship->autofire = true;
        seconds(1.5);
        ship->autofire = false;
        std::vector<double> at;
        for (auto& e : sounds.take())
            if (e.name == "player_laser") at.push_back(e.t);
        // With fewer than two shots the gap loop would check nothing. At the slower rate, 1.5 s
        // leaves room for about six.
        ASSERT_GE(at.size(), 5u);
        const double slack = 2e-4;  // the trace keeps times to 1e-4 s
        for (size_t i = 1; i < at.size(); ++i) {
            double gap = at[i] - at[i - 1];
            EXPECT_GE(gap, rate - slack);              // never sooner than the rate
            EXPECT_LE(gap, rate + 1.0 / 60 + slack);   // and at the first frame after it
        }
    }
}

TEST_F(Firing, NoShotWhileFiringIsOffOrTheShipIsNotDrawn) {
    ship->autofire = true;
    ship->fire = false;
    seconds(0.5);
    EXPECT_TRUE(sounds.names().empty());
    ship->fire = true;
    ship->_rend->setEnabled(false);
    seconds(0.5);
    EXPECT_TRUE(sounds.names().empty());
    // Drawing the ship again must bring shots back, which shows that the silence above came from
    // the two switches and not from a dead setup.
    ship->_rend->setEnabled(true);
    seconds(0.3);
    EXPECT_GE(countOf(sounds.names(), "player_laser"), 1);
}

TEST_F(Firing, FireButtonAndSpaceKey) {
    Input& in = h.engine.input();
    Entity* stick = world().find("Hud")->findChild("Stick");
    struct Case {
        const char* what;
        bool fire1, space, joystickShown, fires;
    };
    const Case cases[] = {
        {"Fire1", true, false, false, true},
        {"Fire1 with the joystick shown", true, false, true, false},
        {"space", false, true, false, true},
        {"space with the joystick shown", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stick->setActive(c.joystickShown);
        if (c.fire1) in.setAxisOverride("Fire1", 1);
        if (c.space) in.injectKey("space", true);
        seconds(0.3);
        // Both inputs are released whichever was used, and two frames run before the log is read,
        // so a late shot counts toward this case and not the next.
        in.clearAxisOverride("Fire1");
        in.injectKey("space", false);
        h.frames(2);
        EXPECT_EQ(countOf(sounds.names(), "player_laser") > 0, c.fires);
        // Clears the cooldown left by this case's last shot, so it cannot delay the next case.
        ship->nextFire = 0;
    }
}

TEST_F(Firing, FireAreaFiresWhileHeldAndStops) {
    // The fire area is the bottom-right corner of the HUD; its touch is the widget's, not a steer.
    touch(TouchPhase::Began, {520, 20});
    seconds(0.6);
    EXPECT_EQ(countOf(sounds.names(), "player_laser"), 3);
    EXPECT_NEAR(shipPos().x, 0, 1e-4f);
    touch(TouchPhase::Ended, {520, 20});
    h.frames(1);
    // Discards sounds up to and including the frame that handles the release, so the zero below
    // covers only the time after it.
    sounds.take();
    seconds(0.6);
    EXPECT_EQ(countOf(sounds.names(), "player_laser"), 0);
}

TEST_F(Firing, SmokeTestSprayOnlyWithBothFlags) {
    ship->autofire = true;
    ship->TestingFirebase = false;
    auto plain = volley();
    // No frame runs while autofire is on, so the direct call inside volley() is the only source of
    // shots and the counts stay exact.
    ship->autofire = false;
    EXPECT_EQ(plain.size(), 1u);
    EXPECT_EQ(gm().lives, 3);
    EXPECT_EQ(countOf(sounds.names(), "player_laser"), 1);

    ship->autofire = true;
    ship->TestingFirebase = true;
    Vec3 at = shipPos();
    auto spray = volley();
    ship->autofire = false;
    EXPECT_EQ(gm().lives, 999);
    // Seven shots make one sound: the log holds a single entry although the fan was fired too.
    EXPECT_EQ(countOf(sounds.names(), "player_laser"), 2);
    ASSERT_EQ(spray.size(), 7u);  // the single shot and a fan of six
    int level = 0;
    for (Entity* s : spray) {
        EXPECT_EQ(s->name, "l1");
        // The fan starts exactly at the ship's height while the single shot starts above it, so
        // six of the seven match.
        if (s->position().y == at.y) ++level;
    }
    EXPECT_EQ(level, 6);
    EXPECT_NEAR(ship->nextFire, now() + ship->fireRate, 1e-4);
}

TEST_F(Firing, SwapLaserPicksTheTemplateAndIgnoresAMissingEntry) {
    ship->swapLaser(3);
    EXPECT_EQ(ship->laser.name, "ship/shot_3");
    // The pool's record of the template shows that the swap reaches the shots really fired, not
    // just the ship's laser field.
    EXPECT_EQ(volley().at(0)->getComponent<PooledObject>()->templatePath(), "ship/shot_3");
    ship->swapLaser(9);
    EXPECT_EQ(ship->laser.name, "ship/shot_3");
}

}  // namespace
}  // namespace sf::game::ship_fixture
