/*
 * Draws with a headless renderer and reads single pixels back, to check where sprites, rectangles,
 * lines, clips, frame pieces and the canvas land and how their colours mix. The fixture packs
 * small sheets made in code into an atlas, creates the renderer from it and clears the screen to
 * opaque black, so a test can begin with its own draw calls. The `grid` sheet has a different
 * colour in each art pixel, so one colour read back tells which art pixel was drawn there. Screen
 * coordinates are logical ones, with y growing downwards.
 */
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "picture_painter.h"
#include "sheet_builders.h"

namespace sf {
namespace {

using testing_sheets::distinct;
using testing_sheets::make;

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// Colours may be off by one where SDL scales them in fixed point.
::testing::AssertionResult near(Rgba8 got, Rgba8 want, int tol = 1) {
    // Alpha is not compared, so a caller that cares about it has to use an exact comparison.
    auto off = [&](int a, int b) { return std::abs(a - b) > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want (" << int(want.r) << ","
               << int(want.g) << "," << int(want.b) << ")";
    return ::testing::AssertionSuccess();
}

// GoogleTest builds a new fixture object for each test, so clips, pixels and canvas contents never
// carry over from one test to the next.
class HeadlessRenderer : public testing::Test {
protected:
    HeadlessRenderer() {
        std::vector<SpriteSheet> sheets;
        sheets.push_back(make("grid", 4, 4, 1, distinct));            // 16 different colours
        sheets.push_back(make("corner", 2, 2, 1, distinct, {0, 0}));  // pivot bottom-left
        // The left art pixel is opaque and the right one fully transparent, so one sprite shows
        // both what is painted and what is left alone.
        sheets.push_back(make("holey", 2, 1, 1, [](int, int x, int) {
            return x == 0 ? Rgba8{200, 10, 10, 255} : Rgba8{0, 0, 0, 0};
        }));
        r = Renderer::createHeadless(Atlas::build(sheets));
        grid = *r->atlas().findFrame("grid");
        // Needed for the comparisons with kBlack: its alpha is 255, while a target that was never
        // cleared reads back with alpha 0.
        r->clear({0, 0, 0, 1});
    }

    // Art pixel (ax, ay) of an 8× grid centred on (100, 100) covers [84 + 8ax, 92 + 8ax).
    Rgba8 block(int bx, int by, int dx = 4, int dy = 4) { return r->readPixel(84 + 8 * bx + dx, 84 + 8 * by + dy); }

    std::unique_ptr<Renderer> r;
    FrameId grid = 0;
};

TEST_F(HeadlessRenderer, DrawsEveryArtPixelAsASharpBlockAtTheLogicalPlace) {
    r->drawSprite(grid, {100, 100}, {32, 32});
    // The offsets are the four corners of an 8-pixel block and a point inside it. A smoothed or
    // shifted edge would change a corner while the middle still looked right.
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx)
            for (auto [dx, dy] : {std::pair{0, 0}, {7, 0}, {0, 7}, {7, 7}, {4, 3}})
                ASSERT_EQ(block(bx, by, dx, dy), distinct(0, bx, by))
                    << "block " << bx << "," << by << " +" << dx << "," << dy;
    // The sprite covers 84 to 115 on both axes (100 - 16 up to 100 + 16, end excluded), so 83 and
    // 116 are the nearest pixels outside it.
    EXPECT_EQ(r->readPixel(83, 100), kBlack);
    EXPECT_EQ(r->readPixel(116, 100), kBlack);
    EXPECT_EQ(r->readPixel(100, 83), kBlack);
    EXPECT_EQ(r->readPixel(100, 116), kBlack);
}

TEST_F(HeadlessRenderer, SpritesCutByTheScreenEdgeKeepTheirBlocksInPlace) {
    r->drawSprite(grid, {5, 100}, {32, 32});  // spans x -11..21: column 0 is off screen
    r->drawSprite(grid, {300, 3}, {32, 32});  // spans y -13..19: row 0 is off screen
    // At x = 0 the art column is (0 + 11) / 8 = 1 and at x = 20 it is 31 / 8 = 3. Row 2 comes from
    // (100 - 84) / 8. Art squeezed into the visible part, instead of being cut, would fail here.
    for (int x = 0; x < 21; ++x) ASSERT_EQ(r->readPixel(x, 100), distinct(0, (x + 11) / 8, 2)) << "x " << x;
    for (int y = 0; y < 19; ++y) ASSERT_EQ(r->readPixel(300, y), distinct(0, 2, (y + 13) / 8)) << "y " << y;
}

TEST_F(HeadlessRenderer, FlipsAndQuarterTurnsRearrangeTheBlocks) {
    // artX and artY go from a block on the screen back to the art pixel expected in it, which is
    // the inverse of the turn. For 90 degrees, block (3, 0) at the top right gives art (0, 3 - 3)
    // = (0, 0), the art's top-left.
    struct Case {
        const char* what;
        float angle;
        bool flipX, flipY;
        int (*artX)(int, int);
        int (*artY)(int, int);
    };
    const Case cases[] = {
        {"flip x", 0, true, false, [](int bx, int) { return 3 - bx; }, [](int, int by) { return by; }},
        {"flip y", 0, false, true, [](int bx, int) { return bx; }, [](int, int by) { return 3 - by; }},
        {"both", 0, true, true, [](int bx, int) { return 3 - bx; }, [](int, int by) { return 3 - by; }},
        // Clockwise on screen: the art's top-left ends up top-right.
        {"90 clockwise", 90, false, false, [](int, int by) { return by; }, [](int bx, int) { return 3 - bx; }},
        {"180", 180, false, false, [](int bx, int) { return 3 - bx; }, [](int, int by) { return 3 - by; }},
        {"whole turn", -720, false, false, [](int bx, int) { return bx; }, [](int, int by) { return by; }},
    };
    for (const Case& c : cases) {
        // Wipes the previous case, so a draw that did nothing leaves black rather than an older
        // sprite's colours.
        r->clear({0, 0, 0, 1});
        r->drawSprite(grid, {100, 100}, {32, 32}, c.angle, c.flipX, c.flipY);
        for (int by = 0; by < 4; ++by)
            for (int bx = 0; bx < 4; ++bx)
                EXPECT_EQ(block(bx, by), distinct(0, c.artX(bx, by), c.artY(bx, by)))
                    << c.what << ": block " << bx << "," << by;
    }
}

TEST_F(HeadlessRenderer, PivotIsPlacedOnThePositionAndRotatedAbout) {
    const FrameId corner = *r->atlas().findFrame("corner");
    r->drawSprite(corner, {200, 300}, {20, 20});  // pivot (0,0) is the bottom-left corner
    // Each art pixel is 10 by 10 here, and the sprite covers x 200 to 219 and y 280 to 299. Art
    // rows count from the top while the pivot's y counts from the bottom, so the pixel just above
    // the pivot is art row 1.
    EXPECT_EQ(r->readPixel(200, 299), distinct(0, 0, 1));
    EXPECT_EQ(r->readPixel(219, 280), distinct(0, 1, 0));
    EXPECT_EQ(r->readPixel(199, 290), kBlack);
    EXPECT_EQ(r->readPixel(210, 300), kBlack);
    EXPECT_EQ(r->readPixel(220, 290), kBlack);

    r->clear({0, 0, 0, 1});
    r->drawSprite(corner, {200, 300}, {20, 20}, 90);  // swings clockwise about (200, 300): up becomes right
    // After the turn the sprite covers x 200 to 219 and y 300 to 319, so the samples at (195, 305)
    // and (205, 295) lie just outside it, across the pivot.
    EXPECT_EQ(r->readPixel(205, 305), distinct(0, 0, 1));
    EXPECT_EQ(r->readPixel(215, 305), distinct(0, 0, 0));
    EXPECT_EQ(r->readPixel(205, 315), distinct(0, 1, 1));
    EXPECT_EQ(r->readPixel(195, 305), kBlack);
    EXPECT_EQ(r->readPixel(205, 295), kBlack);
}

TEST_F(HeadlessRenderer, TintMultipliesAndWhiteFlashDrawsTheSilhouette) {
    r->drawSprite(grid, {100, 100}, {32, 32}, 0, false, false, {0.5f, 1, 0, 1});
    // This art pixel is (120, 70, 30), so the tint gives about (60, 70, 0). The red half may round
    // either way, hence `near`.
    const Rgba8 art = distinct(0, 2, 1);
    EXPECT_TRUE(near(block(2, 1), {uint8_t(art.r / 2), art.g, 0, 255}));

    const FrameId holey = *r->atlas().findFrame("holey");
    r->clear({0, 0, 0.4f, 1});
    r->drawSprite(holey, {300, 300}, {40, 20}, 0, false, false, {1, 0, 0, 1}, true);
    // The sprite spans x 280 to 319, so 285 falls in the opaque art pixel and 315 in the
    // transparent one, where the background's blue of 0.4 * 255 = 102 shows.
    EXPECT_EQ(r->readPixel(285, 300), kWhite);                   // the tint's colour is ignored, only its alpha counts
    EXPECT_EQ(r->readPixel(315, 300), (Rgba8{0, 0, 102, 255}));  // transparent art stays transparent

    r->drawSprite(holey, {300, 400}, {40, 20}, 0, false, false, {1, 1, 1, 0.5f}, true);
    // Half white over (0, 0, 102) gives 127.5 for red and green and 127.5 + 51 = 178.5 for blue.
    EXPECT_TRUE(near(r->readPixel(285, 400), {128, 128, 179, 255}));
}

TEST_F(HeadlessRenderer, AlphaBlendsAndAdditiveAddsInDrawOrder) {
    r->clear({100 / 255.f, 0, 0, 1});
    r->fillRect({0, 0, 50, 50}, {0, 100 / 255.f, 0, 1}, Blend::Additive);
    r->fillRect({50, 0, 50, 50}, {0, 100 / 255.f, 0, 0.5f});
    r->fillRect({100, 0, 50, 50}, {0, 0, 1, 1});                   // alpha, then
    r->fillRect({100, 0, 50, 50}, {0, 1, 0, 1}, Blend::Additive);  // additive on top, then
    r->fillRect({120, 0, 30, 50}, {1, 1, 1, 1});                   // alpha again: the batch keeps order
    // Adding keeps the red of 100 and brings in a green of 100. The half-transparent rectangle
    // next to it halves both instead, which gives (50, 50, 0).
    EXPECT_EQ(r->readPixel(25, 25), (Rgba8{100, 100, 0, 255}));
    EXPECT_TRUE(near(r->readPixel(75, 25), {50, 50, 0, 255}));
    // Shows the order: the opaque blue replaces the red, then green is added to make cyan. Were
    // the additive rectangle sent ahead of the blue one, this pixel would read plain blue.
    EXPECT_EQ(r->readPixel(110, 25), (Rgba8{0, 255, 255, 255}));
    EXPECT_EQ(r->readPixel(130, 25), kWhite);
}

TEST_F(HeadlessRenderer, RectanglesAndLinesCoverExactlyTheirArea) {
    r->fillRect({10, 20, 30, 40}, {1, 1, 1, 1});
    // The rectangle is x, y, width, height, so it covers 10 to 39 and 20 to 59. The samples are
    // two opposite corner pixels and the neighbours just past each side.
    EXPECT_EQ(r->readPixel(10, 20), kWhite);
    EXPECT_EQ(r->readPixel(39, 59), kWhite);
    EXPECT_EQ(r->readPixel(40, 30), kBlack);
    EXPECT_EQ(r->readPixel(9, 30), kBlack);
    EXPECT_EQ(r->readPixel(20, 60), kBlack);
    EXPECT_EQ(r->readPixel(20, 19), kBlack);

    r->drawLine({50, 500}, {150, 500}, 6, {1, 1, 1, 1});
    // A width of 6 is split evenly about the line, 3 pixels to each side of y = 500. The reads at
    // x 45 and 155 check that the ends are not lengthened.
    EXPECT_EQ(r->readPixel(100, 498), kWhite);
    EXPECT_EQ(r->readPixel(100, 502), kWhite);
    EXPECT_EQ(r->readPixel(100, 505), kBlack);
    EXPECT_EQ(r->readPixel(45, 500), kBlack);
    EXPECT_EQ(r->readPixel(155, 500), kBlack);

    r->drawLine({300, 600}, {400, 700}, 4, {0, 1, 0, 1});
    EXPECT_EQ(r->readPixel(350, 650), (Rgba8{0, 255, 0, 255}));
    // Ten pixels to the right of a 45 degree line is about 7 away from it, well beyond the half
    // width of 2.
    EXPECT_EQ(r->readPixel(360, 650), kBlack);
    r->drawLine({10, 10}, {10, 10}, 4, {1, 1, 1, 1});  // zero length draws nothing
    EXPECT_EQ(r->readPixel(10, 10), kBlack);
}

TEST_F(HeadlessRenderer, ClipsNestByIntersectionAndPopBack) {
    const ScreenRect all{0, 0, 540, 960};
    r->pushClip({0, 0, 100, 100});
    r->pushClip({50, 50, 100, 100});
    r->fillRect(all, {1, 0, 0, 1});
    // Only the overlap, 50 to 100 on both axes, takes the red. (25, 25) is in the first clip alone
    // and (120, 120) in the second alone.
    EXPECT_EQ(r->readPixel(75, 75), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(r->readPixel(25, 25), kBlack);
    EXPECT_EQ(r->readPixel(120, 120), kBlack);

    r->popClip();
    r->fillRect(all, {0, 1, 0, 1});
    EXPECT_EQ(r->readPixel(25, 25), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(r->readPixel(120, 120), kBlack);

    r->pushClip({200, 200, 10, 10});  // no overlap with the outer clip: nothing at all
    r->fillRect(all, {0, 0, 1, 1});
    r->drawSprite(grid, {100, 100}, {32, 32});
    r->drawText("clipped", {0, 0}, {});
    // Blue here would mean that the inner clip was ignored, and blue at (205, 205) that the outer
    // one was. An empty intersection must not be taken for having no clip.
    EXPECT_EQ(r->readPixel(25, 25), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(r->readPixel(205, 205), kBlack);
    r->popClip();
    r->popClip();

    r->fillRect(all, {1, 1, 1, 1});
    EXPECT_EQ(r->readPixel(300, 800), kWhite);
    // Both clips are already popped, so one more pop has nothing to remove and is reported as a
    // logic_error.
    EXPECT_THROW(r->popClip(), std::logic_error);

    r->pushClip({0, 0, 10, 10});
    r->clear({0, 0, 1, 1});  // clears the whole screen whatever the clip
    EXPECT_EQ(r->readPixel(300, 800), (Rgba8{0, 0, 255, 255}));
    r->popClip();
}

TEST_F(HeadlessRenderer, NarrowClipOfAHugeRectangleStillFillsIt) {
    r->pushClip({300, 0, 3, 960});
    r->fillRect({-2000, -2000, 5000, 5000}, {1, 1, 1, 1});
    r->popClip();
    // Columns 300 to 302 are inside the clip, and 299 and 303 are its neighbours. The rectangle
    // reaches far past the screen on every side, so the clip alone decides what is filled.
    EXPECT_EQ(r->readPixel(300, 10), kWhite);
    EXPECT_EQ(r->readPixel(302, 950), kWhite);
    EXPECT_EQ(r->readPixel(303, 10), kBlack);
    EXPECT_EQ(r->readPixel(299, 10), kBlack);
}

TEST_F(HeadlessRenderer, ClipAppliesToRotatedSprites) {
    r->pushClip({100, 0, 440, 960});  // right half of the grid only
    r->drawSprite(grid, {100, 100}, {32, 32}, 180);
    // Block (1, 1) is read at x = 96, left of the clip. Block (2, 1) is read at x = 104 and, after
    // the half turn, holds art pixel (3 - 2, 3 - 1) = (1, 2).
    EXPECT_EQ(block(1, 1), kBlack);
    EXPECT_EQ(block(2, 1), distinct(0, 1, 2));
    r->popClip();
}

// The canvas's picture comes back on later frames as it was given, covering whatever the screen
// held, and later draws land on top of it.
TEST_F(HeadlessRenderer, TheCanvasKeepsItsPictureAcrossFrames) {
    // The values are packed as alpha, red, green, blue from the high byte down: 0xff804020 reads
    // back as (128, 64, 32, 255).
    testing_sheets::PicturePainter painter(0xff0000ffu);
    painter.set(0, 0, 50, 50, 0xff804020u);
    ASSERT_TRUE(r->paintCanvas(painter));
    EXPECT_EQ(painter.paints, 1) << "painted at once: there is no present thread";
    painter.picture.assign(painter.picture.size(), 0);  // kept by the renderer, not read again
    EXPECT_EQ(r->readPixel(25, 25), kBlack) << "the screen is not drawn on meanwhile";
    // The second round draws the canvas again without another paintCanvas, so its picture has to
    // outlive `present`.
    for (int frame = 0; frame < 2; ++frame) {
        r->fillRect({0, 0, 540, 960}, {0, 1, 0, 1});  // covered by the canvas, not blended with it
        r->drawCanvas({0, 0, 0, 1});
        r->fillRect({90, 0, 10, 10}, {1, 1, 1, 1});
        EXPECT_EQ(r->readPixel(25, 25), (Rgba8{128, 64, 32, 255})) << frame;
        EXPECT_EQ(r->readPixel(300, 300), (Rgba8{0, 0, 255, 255})) << frame;
        EXPECT_EQ(r->readPixel(95, 5), kWhite) << frame;
        r->present();
    }
    EXPECT_EQ(painter.paints, 1);
}

// Pieces drawn as one later batch land exactly where drawFrameRegion puts them, in their tint and
// under the clip in force; empty ones draw nothing.
TEST_F(HeadlessRenderer, FramePiecesDrawLikeFrameRegions) {
    // Built from a copy of the same atlas, so the id in `grid` names the same frame in both
    // renderers.
    auto other = Renderer::createHeadless(Atlas(r->atlas()));
    // The pieces cover fractional places and sizes, a zero width that must draw nothing, and a
    // rectangle that crosses the left and right screen edges as well as the clip's bottom at y =
    // 560.
    const std::vector<FramePiece> pieces = {{{0, 0, 2, 2}, {10.5f, 20, 37, 16}},
                                            {{1, 3, 3, 1}, {200, 300, 90, 7.5f}},
                                            {{2, 2, 2, 2}, {50, 50, 0, 40}},
                                            {{0, 0, 4, 4}, {-20, 500, 600, 100}}};
    const Color tint{1, 0.5f, 0.25f, 0.75f};
    for (Renderer* each : {r.get(), other.get()}) {
        each->clear({0, 0.2f, 0, 1});
        each->pushClip({0, 0, 540, 560});
    }
    for (const FramePiece& p : pieces) r->drawFrameRegion(grid, p.region, p.dst, tint, Blend::Additive);
    other->drawFramePieces(grid, pieces.data(), pieces.size(), tint, Blend::Additive);
    for (int y = 0; y < 620; y += 3)
        for (int x = 0; x < 540; x += 3) ASSERT_EQ(other->readPixel(x, y), r->readPixel(x, y)) << x << "," << y;
    // Guards the comparison above: two renderers that drew nothing would also agree. The
    // background's green is 0.2 * 255 = 51.
    EXPECT_NE(other->readPixel(20, 25), (Rgba8{0, 51, 0, 255}));
    EXPECT_EQ(other->readPixel(270, 580), (Rgba8{0, 51, 0, 255})) << "clipped";
}

TEST_F(HeadlessRenderer, BadArgumentsAreErrorsNotCrashes) {
    // Frame ids start at 0, so the frame count is the first id past the end, just as 540 is the
    // first column past the screen's width.
    EXPECT_THROW(r->drawSprite(static_cast<FrameId>(r->atlas().frameCount()), {0, 0}, {1, 1}), RenderError);
    EXPECT_THROW(r->readPixel(540, 0), RenderError);
    EXPECT_THROW(r->readPixel(0, -1), RenderError);
    EXPECT_FALSE(r->fullscreen());
    r->toggleFullscreen();  // meaningless without a window, and harmless
    EXPECT_FALSE(r->fullscreen());
    EXPECT_TRUE(r->headless());
    EXPECT_EQ(r->windowToLogical({12.5f, 40}), (Vec2{12.5f, 40}));
}

TEST_F(HeadlessRenderer, PresentKeepsDrawingUsable) {
    for (int frame = 0; frame < 3; ++frame) {
        r->clear({0, 0, 0, 1});
        r->drawSprite(grid, {100 + 10.0f * frame, 100}, {32, 32});
        // The sprite moves 10 to the right in each frame and its top-left block starts at 84 + 10
        // * frame. The pixel is read before `present`, while this frame's drawing is still the
        // current one.
        EXPECT_EQ(r->readPixel(84 + 10 * frame, 84), distinct(0, 0, 0));
        r->present();
    }
}

}  // namespace
}  // namespace sf
