// Sprites drawn through the main camera, their visibility callbacks, and the animator.
#include <gtest/gtest.h>

#include <functional>

#include "harness.h"
#include "platform/render/animator.h"
#include "platform/render/backdrop.h"
#include "platform/render/main_camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

using namespace sf;

namespace {

std::vector<std::string> g_seen;

class SeenProbe : public Component {
    SF_COMPONENT(SeenProbe)
public:
    static void describe(ClassBuilder<SeenProbe>&) {}
    void onBecameVisible() override { g_seen.push_back("visible"); }
    void onBecameInvisible() override { g_seen.push_back("invisible"); }
};

// Makes a seen block from a delayed call and from a routine, as game code does for drops.
class LateMaker : public Component {
    SF_COMPONENT(LateMaker)
public:
    static void describe(ClassBuilder<LateMaker>& c) {
        c.method("make", &LateMaker::make);
        c.routine("makeLater", &LateMaker::makeLater);
    }
    void make() {
        Entity* e = world().createEntity("Made");
        e->addComponent<SpriteRenderer>()->sprite = SpriteRef{"block"};
        e->addComponent<SeenProbe>();
    }
    Routine makeLater() {
        co_await waitNextFrame();
        make();
    }
};

struct RenderFixture : ::testing::Test {
    static void SetUpTestSuite() {
        Registry::get().add<SeenProbe>("SeenProbe");
        Registry::get().add<LateMaker>("LateMaker");
    }
    test::Harness h{std::string(SF_SOURCE_DIR) + "/tests/platform/engine/fixtures/content"};
    Entity* block = nullptr;
    void SetUp() override {
        g_seen.clear();
        h.open("Stage");
        block = h.world().find("Block");
    }
};

TEST_F(RenderFixture, VisibilityFollowsTheViewEdge) {
    h.frames(2);  // the probe starts at frame 1; it hears the first change after that
    ASSERT_EQ(g_seen, std::vector<std::string>{"visible"});
    float right = MainCamera::main()->view().viewRectAtZ(0).right;
    block->setPosition({right + 0.2f, 0, 0});  // 4 art px at ppu 4 = 1 unit wide: half of it still inside
    h.frames(1);
    EXPECT_TRUE(block->getComponent<SpriteRenderer>()->isVisible());
    block->setPosition({right + 0.6f, 0, 0});
    h.frames(1);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"visible", "invisible"}));
    block->setPosition({0, 0, 0});
    block->getComponent<SpriteRenderer>()->setEnabled(false);
    h.frames(1);
    EXPECT_EQ(g_seen.size(), 2u);  // disabled renderers stay unseen
}

TEST_F(RenderFixture, EntitiesMadeByDelayedCallsAndRoutinesAreSeen) {
    h.frames(2);
    g_seen.clear();
    auto* maker = h.world().createEntity("Maker")->addComponent<LateMaker>();
    maker->invoke("make", 0.05);
    maker->startRoutine("makeLater");
    h.frames(6);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"visible", "visible"}));
}

TEST_F(RenderFixture, SpriteLandsWhereTheCameraPutsIt) {
    block->setPosition({0, 1.125f, 0});  // straight ahead of the camera: the screen centre
    h.engine.renderSystem().drawNextFrame();
    h.frames(1);
    Renderer& r = h.engine.renderer();
    float ppu = h.engine.renderSystem().pixelsPerUnit(*MainCamera::main(), 0);
    EXPECT_NEAR(ppu, 960 / 9.75f, 0.5f);
    Rgba8 c = r.readPixel(270, 480);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    // The white pixel is the top-left quarter-unit of the block.
    Rgba8 tl = r.readPixel(int(270 - ppu * 0.4f), int(480 - ppu * 0.4f));
    EXPECT_EQ(tl.g, 255);
    Rgba8 outside = r.readPixel(int(270 + ppu * 0.6f), 480);
    EXPECT_EQ(outside.r, 0);
}

TEST_F(RenderFixture, WhiteFlashAndTint) {
    block->setPosition({0, 1.125f, 0});
    auto* s = block->getComponent<SpriteRenderer>();
    s->material = Material::WhiteFlash;
    h.engine.renderSystem().drawNextFrame();
    h.frames(1);
    Rgba8 c = h.engine.renderer().readPixel(270, 480);
    EXPECT_EQ(c.g, 255);
    s->material = Material::Default;
    s->color = {0.5f, 1, 1, 1};
    h.engine.renderSystem().drawNextFrame();
    h.frames(1);
    EXPECT_NEAR(h.engine.renderer().readPixel(270, 480).r, 128, 2);
}

// A backdrop tile draws its lit pixels where the tiling puts them and leaves its see-through ones
// alone; a see-through haze lies over the whole view.
TEST_F(RenderFixture, BackdropTilesShowTheirPixelsAndNothingElse) {
    block->setActive(false);
    Entity* sky = h.world().createEntity("Sky");
    sky->setPosition({0, 0, 5});
    auto* bd = sky->addComponent<Backdrop>();
    bd->tileSize = 2;  // 8 art pixels: a quarter unit each, well over ten screen pixels
    const Camera view = MainCamera::main()->view();
    // The screen pixel at the middle of art pixel (x, y), counted from a tile's top-left, of
    // the tile whose bottom-left corner is at world (2, 0).
    auto at = [&](int x, int y) {
        Vec3 p = view.worldToLogical({2 + (x + 0.5f) * 0.25f, 2 - (y + 0.5f) * 0.25f, 5});
        return h.engine.renderer().readPixel(int(p.x), int(p.y));
    };
    struct Case {
        const char* sprite;
        int x, y;
        Rgba8 want;
    };
    for (Case c : {Case{"sky:stars", 1, 1, {255, 0, 0, 255}}, Case{"sky:stars", 6, 5, {0, 255, 0, 255}},
                   Case{"sky:stars", 0, 0, {0, 0, 0, 255}}, Case{"sky:stars", 5, 5, {0, 0, 0, 255}},
                   Case{"sky:haze", 0, 0, {128, 128, 128, 255}}, Case{"sky:haze", 4, 6, {128, 128, 128, 255}}}) {
        SCOPED_TRACE(::testing::Message() << c.sprite << " " << c.x << "," << c.y);
        bd->texture.name = c.sprite;
        h.engine.renderSystem().drawNextFrame();
        h.frames(1);
        Rgba8 got = at(c.x, c.y);
        EXPECT_NEAR(got.r, c.want.r, 1);
        EXPECT_NEAR(got.g, c.want.g, 1);
        EXPECT_NEAR(got.b, c.want.b, 1);
    }
}

// A backdrop that stays put is drawn once and kept; what moves it or changes its look, or the
// camera's background, shows on the next frame drawn, and stays right on the frames after.
TEST_F(RenderFixture, AStillBackdropShowsEveryChangeOnTheNextFrame) {
    block->setActive(false);
    Entity* sky = h.world().createEntity("Sky");
    sky->setPosition({0, 0, 5});
    auto* bd = sky->addComponent<Backdrop>();
    bd->texture.name = "sky:stars";
    bd->tileSize = 2;
    const Camera view = MainCamera::main()->view();
    auto at = [&](int x, int y) {  // as above: art pixel (x, y) of the tile at world (2, 0)
        Vec3 p = view.worldToLogical({2 + (x + 0.5f) * 0.25f, 2 - (y + 0.5f) * 0.25f, 5});
        return h.engine.renderer().readPixel(int(p.x), int(p.y));
    };
    auto drawn = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            h.engine.renderSystem().drawNextFrame();
            h.frames(1);
        }
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int x, y;
        Rgba8 want;
    };
    const Step steps[] = {
        {"as placed", [] {}, 1, 1, {255, 0, 0, 255}},
        {"scrolled one art pixel", [&] { bd->textureOffset = {0.125f, 0}; }, 0, 1, {255, 0, 0, 255}},
        {"tinted", [&] { bd->tint = {1, 1, 1, 0.5f}; }, 0, 1, {128, 0, 0, 255}},
        {"new background", [&] { MainCamera::main()->background = {0, 0, 1, 1}; }, 0, 1, {128, 0, 128, 255}},
        {"a see-through pixel", [] {}, 3, 3, {0, 0, 255, 255}},
    };
    for (const Step& step : steps) {
        step.change();
        for (int frames : {1, 3}) {  // the frame after the change, and later ones
            drawn(frames);
            Rgba8 got = at(step.x, step.y);
            EXPECT_NEAR(got.r, step.want.r, 1) << step.what << ", after " << frames;
            EXPECT_NEAR(got.g, step.want.g, 1) << step.what << ", after " << frames;
            EXPECT_NEAR(got.b, step.want.b, 1) << step.what << ", after " << frames;
        }
    }
}

TEST_F(RenderFixture, AnimatorPicksStatesAndPlaysTriggersOnce) {
    auto* a = block->addComponent<Animator>();
    a->states = {{"block:blink", {"isSuper"}, {}}, {"block:idle", {}, {}}};
    a->triggers = {{"isShooting", "block:blink"}};
    h.frames(1);
    auto* s = block->getComponent<SpriteRenderer>();
    EXPECT_EQ(s->playing(), "block:idle");
    a->setBool("isSuper", true);
    h.frames(1);
    EXPECT_EQ(s->playing(), "block:blink");
    a->setBool("isSuper", false);
    a->setTrigger("isShooting");
    h.frames(1);
    EXPECT_EQ(s->playing(), "block:blink");
    h.frames(20);  // two frames at 10 fps, then back to the state
    EXPECT_EQ(s->playing(), "block:idle");

    Entity* twin = h.world().createEntity("Twin");
    twin->addComponent<SpriteRenderer>();
    auto* b = twin->addComponent<Animator>();
    a->setBool("isSuper", true);
    b->copyFrom(*a);
    EXPECT_TRUE(b->getBool("isSuper"));
    EXPECT_EQ(twin->getComponent<SpriteRenderer>()->playing(), "block:blink");
}

}  // namespace
