// The showcase scene, headless: it draws what it should where it should, and its button sounds.
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"

using namespace sf;

namespace {

struct ShowcaseFixture : ::testing::Test {
    test::Harness h{std::string(SF_SOURCE_DIR) + "/content"};
    void SetUp() override {
        h.open("Showcase");
        h.frames(5);
    }
    Rgba8 draw(int x, int y) {
        h.engine.renderSystem().drawNextFrame();
        h.frames(1);
        return h.engine.renderer().readPixel(x, y);
    }
};

TEST_F(ShowcaseFixture, ScreenshotHasTheExpectedColoursInChosenPlaces) {
    Renderer& r = h.engine.renderSystem().renderer();
    Rgba8 button = draw(50, 840);  // the green sound button's face, left of its label
    EXPECT_GT(button.g, 120);
    EXPECT_LT(button.r, 150);
    Rgba8 sky = r.readPixel(270, 560);  // between the gallery and the panel: dark sky
    EXPECT_LT(int(sky.r) + sky.g + sky.b, 200);
    // The gallery's first row holds sprites: many lit pixels along y = 55.
    int lit = 0;
    for (int x = 0; x < 540; ++x) {
        Rgba8 p = r.readPixel(x, 55);
        lit += int(p.r) + p.g + p.b > 240;
    }
    EXPECT_GT(lit, 40);
    // The header text is white over the dark sky.
    int white = 0;
    for (int x = 60; x < 480; ++x) white += r.readPixel(x, 22).g > 200;
    EXPECT_GT(white, 20);
}

TEST_F(ShowcaseFixture, ButtonTapPlaysItsSoundAndSliderSetsMasterVolume) {
    Input& in = h.engine.input();
    in.injectTouch(0, TouchPhase::Began, {137, 132});
    h.frames(1);
    in.injectTouch(0, TouchPhase::Ended, {137, 132});
    h.frames(2);
    EXPECT_TRUE(h.world().find("Chime")->getComponent<AudioSource>()->isPlaying());
    // Drag the slider's knob to the far left: master volume 0.
    in.injectTouch(1, TouchPhase::Began, {130, 42});
    h.frames(1);
    in.injectTouch(1, TouchPhase::Moved, {10, 42});
    h.frames(1);
    in.injectTouch(1, TouchPhase::Ended, {10, 42});
    h.frames(1);
    EXPECT_LT(AudioListener::getVolume(h.world()), 0.05f);
}

}  // namespace
