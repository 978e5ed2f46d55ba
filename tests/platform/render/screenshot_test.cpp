/*
 * Saves a headless screen as a PNG, loads it again with SDL_image and compares pixels with what
 * was drawn. It also checks that a new renderer may be asked to read, measure, clip, draw or paint
 * its canvas as its very first call, and that a failed save names the path in its error.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/detail/sdl_ptr.h"
#include "platform/render/renderer.h"
#include "picture_painter.h"
#include "sheet_builders.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Works only on surfaces with 32-bit ARGB pixels. The pitch counts bytes and may include padding,
// so the row is found on a byte pointer before the cast to whole pixels.
Rgba8 pixelOf(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
}

TEST(Screenshot, HeadlessPngReadsBackWithTheDrawnPixels) {
    auto r = Renderer::createHeadless(Atlas::build({testing_sheets::make("grid", 4, 4, 1, testing_sheets::distinct)}));
    r->clear({0, 0, 0.5f, 0.25f});  // the saved image is opaque whatever the clear alpha
    r->fillRect({0, 0, 10, 10}, {1, 0, 0, 1});
    r->drawSprite(*r->atlas().findFrame("grid"), {270, 480}, {40, 40});
    r->drawText("shot", {20, 900}, {});

    const fs::path path = fs::path(testing::TempDir()) / "render_screenshot_test.png";
    // Removes what an earlier run may have left, so a save that wrote nothing cannot pass on an
    // old file.
    fs::remove(path);
    r->saveScreenshot(path);
    r->present();

    detail::SdlPtr<SDL_Surface> loaded(IMG_Load(path.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    // A loaded PNG can come in another pixel layout, which `pixelOf` would misread.
    detail::SdlPtr<SDL_Surface> img(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_EQ(img->w, Renderer::kLogicalWidth);
    ASSERT_EQ(img->h, Renderer::kLogicalHeight);
    EXPECT_EQ(pixelOf(img.get(), 5, 5), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(pixelOf(img.get(), 100, 100), (Rgba8{0, 0, 128, 255}));
    // The sprite starts at (250, 460) with 10-pixel blocks, so the offset (5, 35) is column 0, row
    // 3.
    EXPECT_EQ(pixelOf(img.get(), 250 + 5, 460 + 35), testing_sheets::distinct(0, 0, 3));
    int ink = 0;
    for (int y = 900; y < 930; ++y)
        for (int x = 20; x < 80; ++x) ink += pixelOf(img.get(), x, y).r > 128;
    EXPECT_GT(ink, 30);
    fs::remove(path);
}

// The off-screen target is made by whichever call comes first; drawing before any clear, or
// reading back before any drawing, finds the same blank screen.
TEST(Screenshot, AnyFirstCallFindsABlankOffScreenTarget) {
    // Returns a new renderer each time, so each check really makes the first call on its own one.
    const auto fresh = [] {
        return Renderer::createHeadless(Atlas::build({testing_sheets::make("grid", 4, 4, 1, testing_sheets::distinct)}));
    };
    EXPECT_EQ(fresh()->readPixel(100, 100), (Rgba8{0, 0, 0, 0}));
    EXPECT_GT(fresh()->measureText("shot", {}).x, 10.0f);
    auto clipped = fresh();
    clipped->pushClip({0, 0, 10, 10});
    clipped->fillRect({0, 0, 40, 40}, {1, 0, 0, 1});
    clipped->popClip();
    EXPECT_EQ(clipped->readPixel(5, 5), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(clipped->readPixel(20, 20), (Rgba8{0, 0, 0, 0}));
    auto sprite = fresh();
    sprite->drawSprite(*sprite->atlas().findFrame("grid"), {270, 480}, {40, 40});
    EXPECT_EQ(sprite->readPixel(250 + 5, 460 + 35), testing_sheets::distinct(0, 0, 3));
    auto canvas = fresh();  // the backdrop's picture, the first thing a drawn frame sends
    testing_sheets::PicturePainter blue(0xff0000ffu);
    ASSERT_TRUE(canvas->paintCanvas(blue));
    canvas->drawCanvas({0, 0, 0, 1});
    EXPECT_EQ(canvas->readPixel(300, 300), (Rgba8{0, 0, 255, 255}));
}

TEST(Screenshot, UnwritablePathIsAClearError) {
    auto r = Renderer::createHeadless(Atlas::build({}));
    try {
        r->saveScreenshot("/nonexistent-folder/shot.png");
        FAIL() << "no error";
    } catch (const RenderError& e) {
        // rfind with position 0 tests for a prefix, which leaves the rest of the message free.
        EXPECT_EQ(std::string(e.what()).rfind("cannot save screenshot '/nonexistent-folder/shot.png'", 0), 0u)
            << e.what();
    }
}

}  // namespace
}  // namespace sf
