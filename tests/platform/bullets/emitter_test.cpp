// The bullet-pattern emitter: where each volley points, when it fires, switching it off, on and
// back to its start, aiming at a ship that moves, and content it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/bullets/bullet_motion.h"
#include "platform/bullets/bullet_pattern_emitter.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/pool/pool.h"
#include "test_bullets.h"

using namespace sf;

namespace {

// Fields not set here keep their defaults. The default angle is -90, straight down, as the plain
// ring in the table below shows.
PatternStep step(PatternKind kind, int count, int repeat, float interval, float pause = 0) {
    PatternStep s;
    s.kind = kind;
    s.bullet.name = "bullet";
    s.count = count;
    s.repeat = repeat;
    s.interval = interval;
    s.pause = pause;
    return s;
}

// Unit vector for an angle in degrees: 0 points along +x, 90 up and -90 down.
Vec2 heading(float deg) { return {std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)}; }

TEST(VolleyAngles, EachKindAsATable) {
    // One call of volleyAngles: volley counts from 0, elapsed is in seconds, and aim is the centre
    // in degrees for fans and waves, while rings and spirals start from the step's own angle.
    struct Case {
        const char* what;
        PatternStep s;
        int volley;
        double elapsed;
        float aim;
        std::vector<float> want;
    };
    // Works on a copy of the step, so each row can change a few fields without touching another
    // row.
    auto with = [](PatternStep s, auto&& set) { set(s); return s; };
    // A fan spreads over count - 1 gaps: 60 / 4 = 15 degrees from -120 on. A ring starts at angle
    // + turn * volley, 5 + 10 * 2 = 25. A spiral adds spin * elapsed: 90 + 15 * 3 + 30 * 0.5 =
    // 150, with the second arm 180 degrees on. A wave moves its centre by amplitude * sin(2π *
    // elapsed / period), which after a quarter period is the full 40: -90 + 40 = -50.
    const std::vector<Case> cases = {
        {"fan of five over 60 degrees", with(step(PatternKind::fan, 5, 1, 0), [](auto& s) { s.spread = 60; }), 0, 0, -90,
         {-120, -105, -90, -75, -60}},
        {"fan of one ignores its spread", with(step(PatternKind::fan, 1, 1, 0), [](auto& s) { s.spread = 60; }), 3, 2, -30,
         {-30}},
        {"fan of two sits on the edges", with(step(PatternKind::fan, 2, 1, 0), [](auto& s) { s.spread = 40; }), 0, 0, 10,
         {-10, 30}},
        {"ring of four, third ring turned", with(step(PatternKind::ring, 4, 3, 0), [](auto& s) { s.angle = 5; s.turn = 10; }),
         2, 9, 0, {25, 115, 205, 295}},
        {"ring ignores the aim", step(PatternKind::ring, 3, 1, 0), 0, 0, 45, {-90, 30, 150}},
        {"spiral arms turn per shot and spin with time",
         with(step(PatternKind::spiral, 2, 9, 0), [](auto& s) { s.angle = 90; s.turn = 15; s.spin = 30; }), 3, 0.5, 0,
         {150, 330}},
        {"spiral spinning backwards",
         with(step(PatternKind::spiral, 1, 9, 0), [](auto& s) { s.angle = 0; s.spin = -90; }), 0, 1, 0, {-90}},
        {"wave at the top of its sweep",
         with(step(PatternKind::wave, 1, 9, 0), [](auto& s) { s.amplitude = 40; s.period = 2; }), 5, 0.5, -90, {-50}},
        {"wave at the bottom of its sweep",
         with(step(PatternKind::wave, 1, 9, 0), [](auto& s) { s.amplitude = 40; s.period = 2; }), 5, 1.5, -90, {-130}},
        {"wave fan centred on the sweep",
         with(step(PatternKind::wave, 3, 9, 0), [](auto& s) { s.amplitude = 40; s.period = 2; s.spread = 20; }), 0, 0, -90,
         {-100, -90, -80}},
    };
    // Shared by all rows, so volleyAngles has to replace the old contents; angles left over from
    // the row before would fail the size check.
    std::vector<float> got;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulletPatternEmitter::volleyAngles(c.s, c.volley, c.elapsed, c.aim, got);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-3) << "shot " << i;
    }
}

// A fresh rig with one boss for each test. The members are initialised in the order they are
// declared, and each uses one above it, so rig must stay first and boss before emitter.
struct EmitterFixture : ::testing::Test {
    test::BulletRig rig;
    World& w = rig.w;
    std::vector<test::Launch>& launches = rig.launches;
    Entity* boss = w.createEntity("Boss");
    BulletPatternEmitter* emitter = boss->addComponent<BulletPatternEmitter>();

    void run(double seconds) { rig.run(seconds); }
    // The bullet must carry a BulletMotion; the result is not checked for null.
    static Vec2 directionOf(const Entity* b) { return b->getComponent<BulletMotion>()->direction; }
};

TEST_F(EmitterFixture, BulletsLeaveTheMuzzlePointingAlongTheirHeading) {
    boss->setPosition({1, 2, 0});
    emitter->offset = {0, -0.5f};
    // The pause of 10 s keeps the pattern from coming round again, so the three bullets stay the
    // only ones.
    PatternStep fan = step(PatternKind::fan, 3, 1, 0, 10);
    fan.spread = 90;
    fan.speed = 3;
    emitter->steps = {fan};
    w.frame(1.0 / 60);
    ASSERT_EQ(launches.size(), 3u);
    const float want[] = {-135, -90, -45};
    for (size_t i = 0; i < 3; ++i) {
        Entity* b = launches[i].bullet;
        // The muzzle is the boss's position plus the offset, (1, 2) + (0, -0.5). Finding the
        // bullets exactly there also means they do not move in the frame that fires them.
        EXPECT_NEAR(distance(b->position(), {1, 1.5f, 0}), 0, 1e-5);
        const Vec2 d = directionOf(b);
        EXPECT_NEAR(d.x, heading(want[i]).x, 1e-5);
        EXPECT_NEAR(d.y, heading(want[i]).y, 1e-5);
        EXPECT_NEAR(-b->up().x, d.x, 1e-5) << "its art, drawn pointing down, points along its heading";
        EXPECT_NEAR(-b->up().y, d.y, 1e-5);
    }
    run(0.5);  // 30 frames of flight
    const Vec2 d = directionOf(launches[1].bullet);
    // The middle bullet flies straight down at 3 units a second, so after half a second it is at
    // 1.5 - 1.5 = 0.
    EXPECT_NEAR(launches[1].bullet->position().y, 1.5f + d.y * 3 * 0.5f, 1e-4);
}

TEST_F(EmitterFixture, ABulletTemplateWithoutItsFlightIsGivenOne) {
    PatternStep s = step(PatternKind::fan, 1, 1, 0, 10);
    s.bullet.name = "bare";
    s.speed = 2;
    emitter->steps = {s};
    run(0.5);
    ASSERT_EQ(launches.size(), 1u);
    ASSERT_NE(launches[0].bullet->getComponent<BulletMotion>(), nullptr);
    // At 2 units a second for half a second the bullet gets nearly 1 unit down; the limit of -0.9
    // leaves room for the frame in which it was fired.
    EXPECT_LT(launches[0].bullet->position().y, -0.9f);
}

// Volleys fall due on the step's own clock from the first frame; each frame fires every volley
// due by its end, whatever the frame rate or time scale.
TEST(EmitterTiming, VolleysAndPausesKeepTimeAcrossFrames) {
    // scale is the world's time scale and dt the real length of a frame, so game time moves on by
    // scale * dt.
    struct Case {
        const char* what;
        double scale, dt;
    };
    const Case cases[] = {{"60 Hz", 1, 1.0 / 60}, {"60 Hz at half speed", 0.5, 1.0 / 60}, {"60 Hz at double speed", 2, 1.0 / 60},
                          {"30 Hz", 1, 1.0 / 30}, {"a frame every quarter second", 1, 0.25}};
    // Pairs 0.371 s apart three times, 0.913 s of pause, two rings of four 0.227 s apart,
    // 0.533 s of pause, and round again. No volley falls on a frame boundary.
    const double due[] = {0, 0.371, 0.742, 1.655, 1.882, 2.415, 2.786, 3.157, 4.070, 4.297, 4.830};
    // Bullets in the volley due at the same index. A pause runs from the last volley of its step,
    // without another interval on top: 0.742 + 0.913 = 1.655, and 1.882 + 0.533 = 2.415 starts the
    // second round.
    const size_t shots[] = {2, 2, 2, 4, 4, 2, 2, 2, 4, 4, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::BulletRig rig;
        auto* emitter = rig.w.createEntity("Boss")->addComponent<BulletPatternEmitter>();
        emitter->steps = {step(PatternKind::fan, 2, 3, 0.371f, 0.913f), step(PatternKind::ring, 4, 2, 0.227f, 0.533f)};
        rig.w.setTimeScale(c.scale);
        // Runs on game time, so the slowed case needs more frames to get there. The longest frame
        // ends the loop at 5.0 s, before the next volley at 4.830 + 0.371 = 5.201 s, which the
        // table does not hold.
        while (rig.w.time().time < 4.9) {
            rig.w.frame(c.dt);
            // Counted from zero after each frame, so a volley that comes a frame early or late
            // fails at that very frame and not just in the final total.
            size_t want = 0;
            for (size_t i = 0; i < std::size(due); ++i)
                if (due[i] <= rig.w.time().time) want += shots[i];
            ASSERT_EQ(rig.launches.size(), want) << "by game time " << rig.w.time().time;
        }
    }
}

TEST_F(EmitterFixture, DisablingStopsAtOnceAndReenablingWaitsAnInterval) {
    // Volleys fall at 0 and 0.5 s, so 0.6 s holds two. The 2 s spent switched off would have held
    // four more; none of them is made up for later.
    emitter->steps = {step(PatternKind::fan, 1, 1000, 0.5f)};
    run(0.6);
    EXPECT_EQ(launches.size(), 2u);
    emitter->setEnabled(false);
    run(2);
    EXPECT_EQ(launches.size(), 2u);
    emitter->setEnabled(true);
    // The wait starts anew on enabling: nothing after 0.45 s, one shot by 0.55 s.
    run(0.45);
    EXPECT_EQ(launches.size(), 2u) << "fired before an interval had passed";
    run(0.1);
    EXPECT_EQ(launches.size(), 3u);
    // Reset while off: the next enable fires at once.
    emitter->setEnabled(false);
    // Has to work on a disabled emitter, and it also drops the wait that enabling alone would
    // bring, as seen above.
    emitter->resetPattern();
    emitter->setEnabled(true);
    w.frame(1.0 / 60);
    EXPECT_EQ(launches.size(), 4u);
}

TEST_F(EmitterFixture, ResetReturnsToTheFirstStepAtOnce) {
    // The steps differ in size, one bullet against five, so the number of launches tells which
    // step fired.
    emitter->steps = {step(PatternKind::fan, 1, 2, 0.2f), step(PatternKind::ring, 5, 100, 0.2f)};
    run(1);
    ASSERT_EQ(emitter->currentStep(), 1);
    const size_t before = launches.size();
    emitter->resetPattern();
    w.frame(1.0 / 60);
    EXPECT_EQ(emitter->currentStep(), 0);
    EXPECT_EQ(launches.size(), before + 1) << "the first step's single shot";
    // The first step's second shot is due 0.2 s after the first, so another 0.1 s must add
    // nothing.
    run(0.1);
    EXPECT_EQ(launches.size(), before + 1);
}

TEST_F(EmitterFixture, AimsWhereTheShipIsAtEachVolley) {
    boss->setPosition({0, 1, 0});
    PatternStep aimed = step(PatternKind::fan, 1, 1000, 0.5f);
    aimed.aimAtPlayer = true;
    // The heading used when there is no player to aim at, as in the third volley.
    aimed.angle = -90;
    emitter->steps = {aimed};
    Entity* ship = w.createEntity("Ship");
    ship->tag = "Player";
    ship->setPosition({3, -3, 0});
    w.frame(1.0 / 60);
    // Moved between two volleys: the second one must use the new place and not one remembered from
    // the first.
    ship->setPosition({-4, -2, 0});
    run(0.5);
    w.destroy(ship);
    run(0.5);
    Entity* next = w.createEntity("Next ship");
    next->tag = "Player";
    next->setPosition({0, 5, 0});
    run(0.5);
    ASSERT_EQ(launches.size(), 4u);
    // Directions from the boss at (0, 1). The ship at (3, -3) is (3, -4) away, a distance of 5,
    // which gives (0.6, -0.8); from (-4, -2) it is (-4, -3), giving (-0.8, -0.6).
    const Vec2 want[] = {{0.6f, -0.8f}, {-0.8f, -0.6f}, {0, -1}, {0, 1}};  // the last two: none, then the new one
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(directionOf(launches[i].bullet).x, want[i].x, 1e-5);
        EXPECT_NEAR(directionOf(launches[i].bullet).y, want[i].y, 1e-5);
    }
}

TEST_F(EmitterFixture, NoPoolOrNoStepsFiresNothing) {
    emitter->steps = {};
    run(1);
    // Two separate cases: above, a pool but no steps; from here on, steps but no pool. The emitter
    // has to run through both without firing.
    w.setService<ObjectPool>(nullptr);
    emitter->steps = {step(PatternKind::ring, 8, 10, 0.1f)};
    run(1);
    EXPECT_TRUE(launches.empty());
}

TEST_F(EmitterFixture, StepsReadFromContentFireAsWritten) {
    Entity* b = w.instantiate("boss");
    auto* e = b->getComponent<BulletPatternEmitter>();
    // Stops the test here if the list is shorter, because the checks below index into it.
    ASSERT_EQ(e->steps.size(), 4u);
    EXPECT_EQ(e->steps[1].kind, PatternKind::spiral);
    EXPECT_EQ(e->steps[2].count, 16);
    EXPECT_FLOAT_EQ(e->steps[2].maxSpeed, 6);
    EXPECT_FLOAT_EQ(e->steps[3].amplitude, 40);
    EXPECT_FLOAT_EQ(e->offset.y, -0.6f);
    w.frame(1.0 / 60);
    // Only the first step fires in the first frame; the other three wait their turn.
    EXPECT_EQ(launches.size(), 5u) << "the fan of five, from the muzzle below the boss";
    EXPECT_NEAR(launches[0].bullet->position().y, -0.6f, 1e-5);
}

// Content errors name the file and the place, like every other field.
TEST(EmitterContent, RefusedWithFileAndPlace) {
    // file is both the name of the template written for the row and the label in the trace. steps
    // is pasted in as raw JSON, and says is the message after the file name.
    struct Case {
        const char* file;
        const char* steps;
        const char* says;
    };
    // The first row puts a valid step before the bad one, so its message must point to index 1.
    // Positions count from 0.
    const Case cases[] = {
        {"kind", R"([{"bullet": "bullet"}, {"kind": "burst", "bullet": "bullet"}])", "/components/0/steps/1/kind: unknown value \"burst\" (expected one of fan, spiral, ring, wave)"},
        {"count", R"([{"kind": "ring", "bullet": "bullet", "count": 0}])", "/components/0/steps/0/count: 0 is out of range 1..360"},
        {"fraction", R"([{"kind": "ring", "bullet": "bullet", "count": 2.5}])", "/components/0/steps/0/count: expected a whole number"},
        {"interval", R"([{"bullet": "bullet", "interval": -1}])", "/components/0/steps/0/interval: -1 is out of range 0..3600"},
        {"period", R"([{"kind": "wave", "bullet": "bullet", "period": 0}])", "/components/0/steps/0/period: 0 is out of range 0.01..3600"},
        {"speed", R"([{"bullet": "bullet", "speed": "fast"}])", "/components/0/steps/0/speed: expected a number, got text"},
        {"field", R"([{"bullet": "bullet", "arms": 3}])", "/components/0/steps/0/arms: unknown field \"arms\" of record"},
        {"bullet", R"([{"bullet": "nowhere"}])", "/components/0/steps/0/bullet: no template named \"nowhere\""},
        {"steps", R"({"kind": "fan"})", "/components/0/steps: expected a list, got an object"},
    };
    auto root = std::filesystem::temp_directory_path() / "sf_emitter_content";
    // Files left by a run that broke off have to go first: copy_file refuses to overwrite an
    // existing target.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates/e");
    // The rows name this template as their bullet, so it has to exist for them to fail on their
    // own fault. "nowhere" is the one that must not be found.
    std::filesystem::copy_file(std::string(SF_SOURCE_DIR) + "/tests/platform/bullets/fixtures/content/templates/bullet.json",
                               root / "templates/bullet.json");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the loader opens the directory.
    for (const Case& c : cases)
        std::ofstream(root / "templates/e" / (std::string(c.file) + ".json"))
            << R"({"components": [{"type": "BulletPatternEmitter", "steps": )" << c.steps << "}]}";
    // Built outside the try, so the faulty templates must raise their error when they are asked
    // for, not while the loader is set up.
    SceneLoader content(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            content.templateDesc(std::string("e/") + c.file);
            // Records the failure and goes on with the next row, so one accepted fault does not
            // hide the others.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // The message names the file from content/ on, not by the temporary directory it
            // really lies in.
            EXPECT_EQ(std::string(e.what()), std::string("content/templates/e/") + c.file + ".json: " + c.says);
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
