// The shipped scenes and templates: every file loads with the real components, and the play,
// menu and start-up scenes are wired the way the game's code expects when they run headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/sound_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/score_manager.h"
#include "game/player/player_controller.h"
#include "game/player/projectile_controller.h"
#include "game/player/ship_skin.h"
#include "harness.h"
#include "platform/audio/audio_source.h"
#include "platform/storage/prefs.h"
#include "platform/core/scene_loader.h"
#include "platform/core/entity.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/pool/pool.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using namespace sf;
using namespace sf::game;

namespace {

const std::string kContent = std::string(SF_SOURCE_DIR) + "/content";

Entity* child(Entity* e, std::string_view path) {
    Entity* c = e ? e->findChild(path) : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return c;
}

std::string textOf(Entity* e) {
    Text* t = e ? e->getComponent<Text>() : nullptr;
    return t ? t->text() : "<no text>";
}

int activeChildren(Entity* e) {
    int n = 0;
    for (Entity* c : e->children()) n += c->activeSelf();
    return n;
}

// A touch on a widget's centre, held for `frames` frames.
void press(test::Harness& h, Entity* widget, int frames) {
    Vec2 at = widget->getComponent<RectTransform>()->screenRect().center();
    h.engine.input().injectTouch(7, TouchPhase::Began, at);
    h.frames(frames);
    h.engine.input().injectTouch(7, TouchPhase::Ended, at);
    h.frames(1);
}

std::vector<Entity*> shots(World& w) {
    std::vector<Entity*> out;
    w.findAllWithTag("projectile", out);
    return out;
}

// The start-up scene's hand-over lives in the services library; without it every check that
// reads that scene stops at "unknown component".
constexpr const char* kNoHandOver = "ggPS is not registered: link sf_services into this test program";

TEST(ShippedContent, EveryTemplateAndSceneLoads) {
    ASSERT_NE(Registry::get().find("ggPS"), nullptr) << kNoHandOver;
    SceneLoader content(kContent);
    try {
        content.checkAll();
    } catch (const ContentError& e) {
        FAIL() << e.what();
    }
}

// The ship glides to its fighting height for its first second in view and steers after that.
constexpr int kSettled = 70;

struct PlayScene : ::testing::TestWithParam<const char*> {
    test::Harness h{kContent};
    Entity* hud = nullptr;
    // The level record lives for the whole process; each test plays as a fresh run.
    void SetUp() override { sharedAsset<LevelTracker>("LevelTracker") = LevelTracker{}; }
    void open(int frames) {
        h.open(GetParam());
        h.frames(frames);
        hud = h.world().find("HUD");
        ASSERT_NE(hud, nullptr);
    }
};

TEST_P(PlayScene, StartsTheFirstLevelWithItsHudBackdropAndShip) {
    open(30);
    GameManager* gm = GameManager::current.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->arcade, std::string(GetParam()) == "BossMode");
    // The level template sits under the level holder.
    ASSERT_TRUE(gm->thelevel);
    EXPECT_EQ(gm->thelevel->parent(), gm->LevelHolder.get());
    EXPECT_EQ(gm->thelevel->name, "Level_00");
    // Three spare lives lit out of ten icons, the first flag lit, the caption written.
    EXPECT_EQ(activeChildren(child(hud, "Lives")), 3);
    EXPECT_EQ(activeChildren(child(hud, "Flags")), 1);
    EXPECT_EQ(textOf(child(hud, "LevelText")), "Level 1");
    // Exactly one backdrop world shows, and it is the last of the list (the first advance
    // brings list entry 0).
    int shown = 0;
    for (auto& w : gm->BackGroundWorlds) shown += w->activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(gm->BackGroundWorlds.back()->activeSelf());
    EXPECT_GE(gm->BackGroundWorlds.size(), 4u);
    // Windows and banners wait hidden; the joystick hides without its stored switch.
    for (const char* hidden : {"MissionComplete", "ContinuePanel", "TransitionImage", "BonusRound", "UnlockShip",
                               "JoystickControls"})
        EXPECT_FALSE(child(hud, hidden)->activeSelf()) << hidden;
    // The ship is the one entity the pick-ups and the backdrop look for.
    Entity* ship = h.world().find("player");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->tag, "Player");
    EXPECT_EQ(h.world().findWithTag("Player"), ship);
    EXPECT_EQ(PlayerController::current->laser.name, "shots/laser_single");
    EXPECT_EQ(PlayerController::current->laserSwap.size(), 5u);
    // The score keeper has loaded (0.25 s after the first frame) and shows its counters.
    EXPECT_EQ(textOf(child(hud, "ScoreText")), "0");
    EXPECT_EQ(textOf(child(hud, "CoinText")), "0");
    // One channel per catalogue entry, the music first.
    SoundManager* sm = SoundManager::instance.get();
    ASSERT_NE(sm, nullptr);
    ASSERT_EQ(sm->sounds.size(), 26u);
    EXPECT_EQ(sm->sounds[0].name, "music");
    EXPECT_TRUE(sm->sounds[0].loop);
    for (const Sound& s : sm->sounds) EXPECT_TRUE(s.source) << s.name;
}

TEST_P(PlayScene, ATouchSteersTheShipAndFiresShotsThatLeaveThroughTheTop) {
    open(kSettled);
    Entity* ship = h.world().find("player");
    ASSERT_NE(ship, nullptr);
    Input& in = h.engine.input();
    in.injectTouch(0, TouchPhase::Began, {120, 200});
    h.frames(30);
    EXPECT_LT(ship->position().x, -1.0f);  // under the finger, left of centre
    EXPECT_NEAR(ship->position().y, -2.25f, 0.01f);
    std::vector<Entity*> fired = shots(h.world());
    ASSERT_FALSE(fired.empty());
    Entity* first = fired.front();
    EXPECT_EQ(first->name, "l1");
    float y0 = first->position().y;
    h.frames(5);
    EXPECT_GT(first->position().y, y0);
    in.injectTouch(0, TouchPhase::Ended, {120, 200});
    h.frames(60);
    EXPECT_TRUE(shots(h.world()).empty());  // all back in the pool past the top edge
}

TEST_P(PlayScene, InJoystickModeTheFireButtonFiresAndTheJoystickSteers) {
    h.engine.prefs().setInt("joystick", 1);
    open(kSettled);
    Entity* controls = child(hud, "JoystickControls");
    ASSERT_TRUE(controls->activeSelf());
    press(h, child(controls, "FireButton"), 20);
    EXPECT_FALSE(shots(h.world()).empty());
    // Hold the knob right of the base's centre: the ship drifts right.
    Entity* ship = h.world().find("player");
    float x0 = ship->position().x;
    RectTransform* base = child(controls, "Joystick")->getComponent<RectTransform>();
    Vec2 centre = base->screenRect().center();
    h.engine.input().injectTouch(3, TouchPhase::Began, centre);
    h.frames(1);
    h.engine.input().injectTouch(3, TouchPhase::Moved, centre + Vec2{60, 0});
    h.frames(30);
    EXPECT_GT(ship->position().x, x0 + 0.5f);
}

TEST_P(PlayScene, TheContinuePanelButtonReturnsToTheMenu) {
    open(10);
    Entity* panel = child(hud, "ContinuePanel");
    panel->setActive(true);
    h.frames(1);
    ASSERT_TRUE(child(panel, "Panel/MenuButton")->getComponent<Button>()->click());
    h.frames(3);
    EXPECT_EQ(h.world().activeScene(), "Menu");
}

TEST_P(PlayScene, TheLevelCompleteButtonAdvancesToTheNextLevelAndWorld) {
    open(10);
    GameManager* gm = GameManager::current.get();
    ASSERT_NE(gm, nullptr);
    Entity* shownBefore = gm->BackGroundWorlds.back().get();
    gm->startRoutine("complete");  // no enemies in the way: the window opens
    h.frames(70);                  // its button has slid up
    Entity* window = child(hud, "MissionComplete");
    ASSERT_TRUE(window->activeSelf());
    ASSERT_TRUE(child(window, "NextLevelButton")->getComponent<Button>()->click());
    h.frames(3);
    EXPECT_EQ(gm->level, 1);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(gm->thelevel->name, "Level_01");
    EXPECT_FALSE(shownBefore->activeSelf());
    EXPECT_TRUE(gm->BackGroundWorlds.front()->activeSelf());
    EXPECT_EQ(activeChildren(child(hud, "Flags")), 2);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlayScene, ::testing::Values("ClassicMode", "BossMode"));

// The ship template's animator states and shot list, as the skin table reads them.
TEST(ShipTemplate, EachSkinShowsItsOwnSpriteAndFiresItsShots) {
    struct Case {
        ShipSkin skin;
        const char* sprite;
        const char* laser;
    };
    const Case cases[] = {{ShipSkin::def, "player/ship_0:idle", "shots/laser_single"},
                          {ShipSkin::ship1, "player/ship_1:idle", "shots/laser_wide"},
                          {ShipSkin::ship2, "player/ship_2:idle", "shots/laser_single"},
                          {ShipSkin::ship3, "player/ship_3:idle", "shots/laser_double"},
                          {ShipSkin::ship4, "player/ship_4:idle", "shots/laser_spread"},
                          {ShipSkin::ship5, "player/ship_5:idle", "shots/laser_super"},
                          {ShipSkin::ship6, "player/ship_6:idle", "shots/laser_spread"},
                          {ShipSkin::ship7, "player/ship_7:idle", "shots/laser_spread"}};
    for (const Case& c : cases) {
        setSkinSource([skin = c.skin] { return std::optional<ShipSkin>(skin); });
        test::Harness h{kContent};
        h.open("ClassicMode");
        h.frames(3);
        Entity* ship = h.world().find("player");
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->getComponent<SpriteRenderer>()->playing(), c.sprite) << int(c.skin);
        EXPECT_EQ(PlayerController::current->laser.name, c.laser) << int(c.skin);
    }
    setSkinSource({});
}

TEST(ShipTemplate, TwoPowerupsBringTheSecondShipAndThenTheSuperLook) {
    test::Harness h{kContent};
    h.open("ClassicMode");
    h.frames(kSettled);
    PlayerController* pc = PlayerController::current.get();
    Entity* ship = h.world().find("player");
    Entity* second = child(ship, "player2");
    pc->doubleShip();
    h.frames(2);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_NEAR(second->position().x - ship->position().x, 0.75f, 0.01f);
    EXPECT_EQ(second->getComponent<SpriteRenderer>()->playing(), "player/ship_0:idle");
    pc->doubleShip();
    h.frames(2);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(ship->getComponent<SpriteRenderer>()->playing(), "player/ship_super:idle");
}

// Dropped pick-ups have no gravity to pull them: each one falls by its own shot mover, and
// carries the tag and name the ship and the edge catcher read.
TEST(PickupTemplates, FallWithTheTagsTheShipReads) {
    struct Case {
        const char* path;
        const char* tag;
        const char* name;
    };
    const Case cases[] = {{"pickups/powerup1", "powerup1", "powerup_powerUp1"},
                          {"pickups/powerup2", "powerup2", "powerup2"},
                          {"pickups/double_ship", "powerup", "powerup_double"},
                          {"pickups/coin", "coin", "coin"}};
    test::Harness h{kContent};
    h.open("ClassicMode");
    h.frames(5);
    ObjectPool& pool = *h.world().service<ObjectPool>();
    for (const Case& c : cases) {
        Entity* e = pool.spawn(c.path, {0.5f, 3, 0});
        EXPECT_EQ(e->tag, c.tag) << c.path;
        EXPECT_EQ(e->name, c.name) << c.path;
        h.frames(30);
        EXPECT_LT(e->position().y, 2.5f) << c.path;
        pool.despawn(e);
    }
}

// The dropped power-up is only on the clock while out of view.
TEST(PickupTemplates, ADroppedPowerupStaysWhileInViewAndGoesAfterItsTimeOutOfView) {
    test::Harness h{kContent};
    h.open("ClassicMode");
    h.frames(5);
    ObjectPool& pool = *h.world().service<ObjectPool>();
    Entity* p = pool.spawn("pickups/powerup1", {0, 3, 0});
    p->getComponent<ProjectileController>()->setEnabled(false);  // hovers instead of falling
    h.frames(60 * 9);  // past its 8 s
    EXPECT_TRUE(p->activeSelf());
    p->setPosition({0, 20, 0});
    h.frames(60 * 7);
    EXPECT_TRUE(p->activeSelf());
    h.frames(60 * 2);
    EXPECT_FALSE(p->activeSelf());
}

TEST(PickupTemplates, TheEdgeCatcherTakesAPowerupThatFallsPastTheShip) {
    test::Harness h{kContent};
    h.open("ClassicMode");
    h.frames(5);
    Entity* p = h.world().service<ObjectPool>()->spawn("pickups/powerup1", {2.2f, -3.6f, 0});
    h.frames(40);
    EXPECT_FALSE(p->activeSelf());  // back in its pool
}

TEST(MenuScene, ShowsTheVersionAndItsButtonsLoadThePlayScenes) {
    for (auto [button, scene] : {std::pair{"MainMenu/ClassicButton", "ClassicMode"}, std::pair{"MainMenu/BossModeButton", "BossMode"},
                                 std::pair{"MainMenu/LevelSelectButton", "LevelSelect"}}) {
        test::Harness h{kContent};
        h.open("Menu");
        h.frames(2);
        EXPECT_EQ(textOf(h.world().find("Canvas/Version")), std::string("Your Version: ") + SF_VERSION);
        ASSERT_TRUE(h.world().find(std::string("Canvas/") + button)->getComponent<Button>()->click());
        h.frames(180);
        EXPECT_EQ(h.world().activeScene(), scene) << button;
    }
}

TEST(StartScene, HandsOverToTheMenuAfterFourSeconds) {
    ASSERT_NE(Registry::get().find("ggPS"), nullptr) << kNoHandOver;
    test::Harness h{kContent};
    h.open("Start");
    h.frames(230);
    EXPECT_EQ(h.world().activeScene(), "Start");
    h.frames(20);
    EXPECT_EQ(h.world().activeScene(), "Menu");
}

// The card gives way at once to any press, or after its delay when nobody presses.
TEST(StartScene, AClickATapAKeyOrAButtonSkipsTheCard) {
    ASSERT_NE(Registry::get().find("ggPS"), nullptr) << kNoHandOver;
    const char* const kinds[] = {"click", "key", "button"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        test::Harness h{kContent};
        h.open("Start");
        h.frames(30);
        ASSERT_EQ(h.world().activeScene(), "Start");
        std::string k = kind;
        if (k == "click") {
            h.engine.input().injectTouch(0, TouchPhase::Began, {540, 960});
        } else if (k == "key") {
            h.engine.input().injectKey("space", true);
        } else {
            SDL_Event e{};
            e.type = SDL_CONTROLLERBUTTONDOWN;
            e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
            h.engine.input().feed(e);
        }
        h.frames(2);
        EXPECT_EQ(h.world().activeScene(), "Menu");
    }
}

}  // namespace
