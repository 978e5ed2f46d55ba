// Keys by name, the eased and raw axes, buttons and overrides.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/input/input.h"

using namespace sf;

namespace {

// Feeds hand-built SDL key and window events, or injected keys, to an Input and checks its
// readings after each frame. Events queue up until frame() begins the next frame, which settles
// the held state, the down and up edges and one step of easing. Axis overrides are the exception,
// as they show in the readings without a new frame. The last test checks the stick's dead-zone
// curve by itself.
SDL_Event key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

struct KeysAxes : ::testing::Test {
    Input in;
    void SetUp() override { log::setQuiet(true); }
    void frame(double dt = 0.1) { in.beginFrame(0, dt); }
};

TEST_F(KeysAxes, KeyEdgesLastOneFrame) {
    in.feed(key(SDLK_SPACE, true));
    frame();
    EXPECT_TRUE(in.key("space"));
    EXPECT_TRUE(in.keyDown("space"));
    // Key names are matched without regard to case.
    EXPECT_TRUE(in.keyDown("Space"));
    // The repeat flag marks a key that was already held, so no second down edge may come of it.
    in.feed(key(SDLK_SPACE, true, true));  // auto-repeat
    frame();
    EXPECT_TRUE(in.key("space"));
    EXPECT_FALSE(in.keyDown("space"));
    in.feed(key(SDLK_SPACE, false));
    frame();
    EXPECT_FALSE(in.key("space"));
    EXPECT_TRUE(in.keyUp("space"));
    frame();
    EXPECT_FALSE(in.keyUp("space"));
    EXPECT_FALSE(in.key("no such key"));
}

TEST_F(KeysAxes, InjectedKeysWaitForTheNextFrameAndDriveTheAxes) {
    in.injectKey("left ctrl", true);
    in.injectKey("no such key", true);  // reported and dropped
    EXPECT_FALSE(in.key("left ctrl"));
    frame();
    EXPECT_TRUE(in.keyDown("left ctrl"));
    EXPECT_TRUE(in.buttonDown("Fire1"));
    in.injectKey("left ctrl", false);
    frame();
    EXPECT_TRUE(in.buttonUp("Fire1"));
}

// No key-up is ever fed here: the focus event alone has to release the key, up edge included, or
// it would stay held.
TEST_F(KeysAxes, LosingFocusReleasesHeldKeys) {
    in.feed(key(SDLK_LEFT, true));
    frame();
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.feed(f);
    frame();
    EXPECT_FALSE(in.key("left"));
    EXPECT_TRUE(in.keyUp("left"));
    EXPECT_EQ(in.axisRaw("Horizontal"), 0);
}

TEST_F(KeysAxes, HorizontalEasesAtThreeUnitsASecondAndSnapsOnReversal) {
    // At 3 units a second a 0.1 s frame moves the axis by 0.3, so the fourth frame would reach 1.2
    // and stops at 1. The raw axis is at 1 from the first frame.
    in.feed(key(SDLK_RIGHT, true));
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        frame(0.1);
        seen.push_back(in.axis("Horizontal"));
        EXPECT_EQ(in.axisRaw("Horizontal"), 1);
    }
    EXPECT_NEAR(seen[0], 0.3f, 1e-5);
    EXPECT_NEAR(seen[1], 0.6f, 1e-5);
    EXPECT_NEAR(seen[2], 0.9f, 1e-5);
    EXPECT_NEAR(seen[3], 1.0f, 1e-5);
    in.feed(key(SDLK_RIGHT, false));
    frame(0.1);
    // Letting go eases back at the same rate: 1.0 - 0.3 = 0.7.
    EXPECT_NEAR(in.axis("Horizontal"), 0.7f, 1e-5);
    EXPECT_EQ(in.axisRaw("Horizontal"), 0);
    in.feed(key(SDLK_a, true));  // reversing passes straight through 0
    frame(0.1);
    // The axis drops from 0.7 to 0 and then takes its 0.3 step within the same frame; without the
    // snap it would read 0.4.
    EXPECT_NEAR(in.axis("Horizontal"), -0.3f, 1e-5);
    EXPECT_EQ(in.axisRaw("Horizontal"), -1);
    in.feed(key(SDLK_d, true));  // both ways at once cancel out
    frame(0.1);
    EXPECT_EQ(in.axisRaw("Horizontal"), 0);
}

TEST_F(KeysAxes, Fire1ButtonEdgesFromEitherCtrl) {
    in.feed(key(SDLK_RCTRL, true));
    frame();
    EXPECT_TRUE(in.button("Fire1"));
    EXPECT_TRUE(in.buttonDown("Fire1"));
    EXPECT_EQ(in.axisRaw("Fire1"), 1);
    // One ctrl takes over from the other between two frames. The button stays held throughout, so
    // neither edge may show.
    in.feed(key(SDLK_LCTRL, true));
    in.feed(key(SDLK_RCTRL, false));
    frame();
    EXPECT_TRUE(in.button("Fire1"));
    EXPECT_FALSE(in.buttonDown("Fire1"));
    EXPECT_FALSE(in.buttonUp("Fire1"));
    in.feed(key(SDLK_LCTRL, false));
    frame();
    EXPECT_FALSE(in.button("Fire1"));
    EXPECT_TRUE(in.buttonUp("Fire1"));
}

TEST_F(KeysAxes, OverrideWinsAtOnceUntilCleared) {
    // The key stays held under the override, which is why clearing it below gives -1 at once.
    in.feed(key(SDLK_LEFT, true));
    frame();
    in.setAxisOverride("Horizontal", 0.5f);
    EXPECT_EQ(in.axis("Horizontal"), 0.5f);
    EXPECT_EQ(in.axisRaw("Horizontal"), 0.5f);
    in.setAxisOverride("Fire1", 3);  // clamped
    EXPECT_EQ(in.axisRaw("Fire1"), 1);
    // An override that presses a button also makes its down edge at once; the next frame ends the
    // edge while the override itself stays.
    EXPECT_TRUE(in.buttonDown("Fire1"));
    frame();
    EXPECT_EQ(in.axis("Horizontal"), 0.5f);
    EXPECT_FALSE(in.buttonDown("Fire1"));
    in.clearAxisOverride("Horizontal");
    EXPECT_EQ(in.axisRaw("Horizontal"), -1);
    EXPECT_EQ(in.axis("Unknown"), 0);
}

TEST(GamepadDeadZone, SpreadsTheTravelBeyondIt) {
    // Travel up to 0.2 reads as 0 and the rest is stretched over the full range: 0.6 gives (0.6 -
    // 0.2) / 0.8 = 0.5, and 1 still gives 1.
    const std::pair<float, float> cases[] = {{0, 0}, {0.1f, 0}, {-0.19f, 0}, {0.2f, 0}, {0.6f, 0.5f},
                                             {-0.6f, -0.5f}, {1, 1}, {-1, -1}};
    for (auto [raw, want] : cases) EXPECT_NEAR(Gamepads::deadZone(raw), want, 1e-6) << raw;
}

}  // namespace
