// Finger-drag steering that keeps the finger's offset, and the HUD switches for automatic fire
// and sound.
#include "ship_scene.h"

#include "game/player/auto_fire.h"
#include "game/player/drag_finger_offset.h"
#include "game/player/finger_move_offset.h"
#include "platform/audio/audio_listener.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace sf::game::ship_fixture {
namespace {

struct DragScene : ::testing::Test {
    test::Harness h{contentDir()};
    void SetUp() override { h.open("Drag"); }
    // Searches see active entities only; these start inactive.
    Entity* waiting(const std::string& name) {
        for (Entity* e : h.world().topLevel())
            if (e->name == name) return e;
        return nullptr;
    }
    // The screen point over world (x, y) on the plane z = 0.
    Vec2 at(float x, float y) {
        Vec3 s = MainCamera::main()->worldToScreenPoint({x, y, 0});
        return {s.x, s.y};
    }
    void touch(TouchPhase phase, Vec2 p) { h.engine.input().injectTouch(0, phase, p); }
};

TEST_F(DragScene, FingerMoveOffsetKeepsTheOffsetTakenAtThePress) {
    Entity* e = waiting("Follower");
    ASSERT_NE(e, nullptr);
    e->setActive(true);
    h.frames(2);
    touch(TouchPhase::Began, at(-1, 0));  // one unit left of the entity
    h.frames(2);
    EXPECT_NEAR(e->getComponent<FingerMoveOffset>()->DeltaX, -1, 1e-3f);
    for (float x : {-0.5f, 0.25f, 1.0f}) {
        touch(TouchPhase::Moved, at(x, 2));
        h.frames(3);
        EXPECT_NEAR(e->position().x, x + 1, 1e-3f);
        EXPECT_NEAR(e->position().y, 0, 1e-4f);  // x only
    }
    touch(TouchPhase::Ended, at(1, 2));
    h.frames(2);
    EXPECT_EQ(e->getComponent<Rigidbody2D>()->velocity(), (Vec2{0, 0}));
}

TEST_F(DragScene, DragFingerOffsetKeepsTheOffsetWithTheFingerClamped) {
    Entity* e = waiting("Dragged");
    ASSERT_NE(e, nullptr);
    e->setActive(true);
    h.frames(2);
    auto* d = e->getComponent<dragFingerOffset>();
    EXPECT_NEAR(d->screenBounds.y, 9.75f, 1e-3f);  // the view's height at z = 0
    EXPECT_NEAR(d->screenBounds.x, 9.75f * 540 / 960, 1e-3f);
    EXPECT_NEAR(d->objectW, 0.25f, 1e-4f);
    touch(TouchPhase::Began, at(0.5f, -1));  // half a unit right of and one below the entity
    h.frames(2);
    struct Step {
        float fx, fy, ex, ey;
    };
    for (Step s : {Step{1.0f, -1, 0.5f, 0}, Step{1.0f, 0, 0.5f, 1}, Step{3.0f, 0, 1.0f, 1}, Step{-2.5f, -1, -2.0f, 0}}) {
        SCOPED_TRACE(s.fx);
        touch(TouchPhase::Moved, at(s.fx, s.fy));
        h.frames(3);
        EXPECT_NEAR(e->position().x, s.ex, 1e-3f);  // the finger's x held inside -1.5..1.5
        EXPECT_NEAR(e->position().y, s.ey, 1e-3f);
    }
}

using HudSwitches = ShipScene;

TEST_F(HudSwitches, AutoFireButtonSwitchesAndShowsItsState) {
    auto* button = world().find("Hud/AutoFire")->getComponent<Button>();
    auto* image = world().find("Hud/AutoFire")->getComponent<Image>();
    ASSERT_TRUE(button->click());
    EXPECT_TRUE(ship->autofire);
    EXPECT_EQ(image->sprite.name, "button:on");
    seconds(0.6);
    EXPECT_GE(countOf(sounds.names(), "player_laser"), 2);  // firing without input
    ASSERT_TRUE(button->click());
    EXPECT_FALSE(ship->autofire);
    EXPECT_EQ(image->sprite.name, "button:off");
    EXPECT_EQ(countOf(sounds.names(), "button_click"), 1);
    seconds(0.6);
    EXPECT_EQ(countOf(sounds.names(), "player_laser"), 0);
}

TEST_F(HudSwitches, SoundSwitchSetsTheMasterVolume) {
    auto* button = world().find("Hud/SoundSwitch")->getComponent<Button>();
    auto* image = world().find("Hud/SoundSwitch")->getComponent<Image>();
    ASSERT_TRUE(button->click());
    EXPECT_EQ(AudioListener::getVolume(world()), 0);
    EXPECT_EQ(image->sprite.name, "button:on");
    ASSERT_TRUE(button->click());
    EXPECT_EQ(AudioListener::getVolume(world()), 1);
    EXPECT_EQ(image->sprite.name, "button:off");
    EXPECT_FALSE(ship->autofire);  // the sound switch leaves firing alone
}

}  // namespace
}  // namespace sf::game::ship_fixture
