/*
 * Checks text drawing by counting pixels instead of comparing stored pictures. Most cases clear a
 * headless renderer to black, measure or draw a string, then let inkIn scan a rectangle and return
 * the count and bounding box of the pixels that are not black, which show position, alignment,
 * outline and fading. Earlier drawing stays on the canvas, so a case that draws again in the same
 * place has to clear first. The cache cases go one level down and drive the text renderer
 * directly, where the identity of a texture shows whether a block was reused.
 */
#include <gtest/gtest.h>

#include "platform/render/detail/text_renderer.h"
#include "platform/render/renderer.h"

namespace sf {
namespace {

// Starts as an inside-out box, so the first pixel found replaces all four edges through min and
// max. With a count of 0 the edges keep these start values and mean nothing; tests check the count
// before relying on them.
struct Ink {
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // bounding box, inclusive
};

// Pixels in [x0, x1) × [y0, y1) that differ from black and pass `keep`.
template <class Keep>
Ink inkIn(Renderer& r, int x0, int y0, int x1, int y1, Keep keep) {
    Ink ink;
    // Clamping to the logical area lets callers pass generous rectangles without readPixel being
    // asked for a point outside it.
    for (int y = std::max(0, y0); y < std::min(y1, Renderer::kLogicalHeight); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, Renderer::kLogicalWidth); ++x) {
            const Rgba8 p = r.readPixel(x, y);
            // Alpha is not looked at: only colour tells ink from background, which is why the
            // canvas has to be cleared to black.
            if ((p.r || p.g || p.b) && keep(p)) {
                ++ink.count;
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
            }
        }
    return ink;
}
Ink inkIn(Renderer& r, int x0, int y0, int x1, int y1) {
    return inkIn(r, x0, y0, x1, y1, [](Rgba8) { return true; });
}

class HeadlessText : public testing::Test {
protected:
    // No test here draws sprites, so an atlas built from no sheets is enough.
    HeadlessText() : r(Renderer::createHeadless(Atlas::build({}))) { r->clear({0, 0, 0, 1}); }
    std::unique_ptr<Renderer> r;
};

TEST_F(HeadlessText, DrawsInkOnlyInsideTheMeasuredBlock) {
    TextStyle style;
    style.size = 32;
    const Vec2 size = r->measureText("Score 1250", style);
    EXPECT_GT(size.x, 100);
    EXPECT_LT(size.x, 260);
    EXPECT_GE(size.y, 32);
    EXPECT_LT(size.y, 48);

    r->drawText("Score 1250", {40, 100}, style);
    // The casts drop a fraction of a pixel, so ink in a last, partly covered column would be left
    // out here and break the equality below. The wider scan ends at row 160, and the block ends
    // before 148 because its height is under 48.
    const Ink inside = inkIn(*r, 40, 100, 40 + int(size.x), 100 + int(size.y));
    EXPECT_GT(inside.count, 300);
    EXPECT_EQ(inkIn(*r, 0, 80, 540, 160).count, inside.count);  // nothing outside the block
    EXPECT_LE(inside.x0, 44);                                   // left-aligned at x = 40
}

TEST_F(HeadlessText, AlignmentAnchorsTheBlockAtItsLeftCentreOrRight) {
    TextStyle style;
    style.size = 28;
    style.align = TextAlign::Centre;
    r->drawText("MENU", {270, 100}, style);
    const Ink centred = inkIn(*r, 0, 90, 540, 150);
    // Dividing by 2.0 keeps half pixels: ink from 230 to 309 has its centre at 269.5. The
    // tolerance leaves room for blank space at the sides of the glyphs.
    EXPECT_NEAR((centred.x0 + centred.x1) / 2.0, 270, 3);

    style.align = TextAlign::Right;
    r->drawText("x1", {500, 300}, style);
    const Ink right = inkIn(*r, 0, 290, 540, 350);
    EXPECT_LE(right.x1, 500);
    EXPECT_GE(right.x1, 494);
}

TEST_F(HeadlessText, LinesStackAndEachIsAligned) {
    TextStyle style;
    style.size = 24;
    style.align = TextAlign::Right;
    const Vec2 one = r->measureText("Wide line", style);
    const Vec2 two = r->measureText("Wide line\nab", style);
    // The block is as wide as its widest line, so adding the shorter "ab" changes only the height.
    EXPECT_EQ(two.x, one.x);
    EXPECT_GT(two.y, one.y * 1.7f);

    r->drawText("Wide line\nab", {500, 100}, style);
    // Stops 4 px short of the second line's top, so that none of its ink can count as the first
    // line's.
    const Ink first = inkIn(*r, 0, 100, 540, 100 + int(one.y) - 4);
    const Ink second = inkIn(*r, 0, 100 + int(one.y), 540, 100 + int(two.y));
    EXPECT_GT(first.count, 0);
    EXPECT_GT(second.count, 0);
    EXPECT_GT(second.x0, first.x0 + 40);  // the short line hugs the right edge too
    EXPECT_NEAR(second.x1, first.x1, 3);
}

TEST_F(HeadlessText, OutlineSurroundsTheFillInItsOwnColour) {
    TextStyle style;
    style.size = 40;
    style.color = {1, 0, 0, 1};
    style.outline = 3;
    style.outlineColor = {0, 0, 1, 1};
    r->drawText("O", {100, 100}, style);
    // Pixels where the two colours blend pass neither test, so each box is drawn around nearly
    // pure colour only.
    auto red = [](Rgba8 p) { return p.r > 200 && p.b < 50; };
    auto blue = [](Rgba8 p) { return p.b > 200 && p.r < 50; };
    const Ink fill = inkIn(*r, 0, 0, 300, 300, red);
    const Ink ring = inkIn(*r, 0, 0, 300, 300, blue);
    EXPECT_GT(fill.count, 50);
    EXPECT_GT(ring.count, 50);
    EXPECT_LT(ring.x0, fill.x0);  // the outline lies outside the fill on every side
    EXPECT_GT(ring.x1, fill.x1);
    EXPECT_LT(ring.y0, fill.y0);
    EXPECT_GT(ring.y1, fill.y1);
    // The outline adds its 3 px on both the left and the right, hence 6. The second style names
    // only size and colour and leaves the outline at its default.
    EXPECT_EQ(r->measureText("O", style).x, r->measureText("O", {40, {1, 0, 0, 1}}).x + 6);

    // Without this the blue ring drawn above would still be there and be counted.
    r->clear({0, 0, 0, 1});
    style.outline = 0;
    r->drawText("O", {100, 100}, style);
    EXPECT_EQ(inkIn(*r, 0, 0, 300, 300, blue).count, 0);
}

TEST_F(HeadlessText, SizeBoldAndAlphaChangeWhatIsDrawn) {
    TextStyle small, big, bold;
    small.size = 20;
    big.size = 40;
    bold.size = 20;
    bold.bold = true;
    const Vec2 s = r->measureText("Hello", small), b = r->measureText("Hello", big), w = r->measureText("Hello", bold);
    EXPECT_NEAR(b.x / s.x, 2.0, 0.2);
    EXPECT_NEAR(b.y / s.y, 2.0, 0.2);
    EXPECT_GT(w.x, s.x);
    // The second pass asks for each size again after the other styles and the shorter text have
    // been measured, so an entry overwritten by one of them would show.
    for (int again = 0; again < 2; ++again) {  // measured sizes are kept apart by style and text
        EXPECT_EQ(r->measureText("Hello", big), b);
        EXPECT_EQ(r->measureText("Hello", small), s);
        EXPECT_EQ(r->measureText("Hello", bold), w);
        EXPECT_LT(r->measureText("Hell", small).x, s.x);
    }

    TextStyle faded = big;
    faded.color.a = 0.5f;
    r->drawText("I", {100, 100}, big);
    r->drawText("I", {300, 100}, faded);
    const Ink solid = inkIn(*r, 100, 100, 200, 150, [](Rgba8 p) { return p.r > 250; });
    // Half of 255 is 127.5, and the accepted values 121 to 135 leave room for rounding. The two
    // scan areas are offset by 200 px exactly as the two draws are, so the counts can be compared
    // directly.
    const Ink half = inkIn(*r, 300, 100, 400, 150, [](Rgba8 p) { return p.r > 120 && p.r < 136; });
    EXPECT_GT(solid.count, 20);
    EXPECT_EQ(half.count, solid.count);  // the same glyph, at half strength

    r->clear({0, 0, 0, 1});
    faded.color.a = 0;
    r->drawText("I", {300, 100}, faded);
    EXPECT_EQ(inkIn(*r, 300, 100, 400, 150).count, 0);
}

TEST_F(HeadlessText, EmptyAndMalformedTextAreHarmless) {
    EXPECT_EQ(r->measureText("", {}), (Vec2{0, 0}));
    r->drawText("", {10, 10}, {});
    r->drawText("\n\n", {10, 10}, {});
    // C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and cannot continue it; FF occurs
    // nowhere in valid UTF-8. The rest of the string must still leave ink, which the last check
    // looks for.
    r->drawText("bad \xC3\x28 utf8 \xFF", {10, 200}, {});
    EXPECT_EQ(inkIn(*r, 0, 0, 540, 100).count, 0);
    EXPECT_GT(inkIn(*r, 0, 200, 540, 240).count, 0);
}

TEST(TextFonts, MissingFontIsAClearError) {
    FontFiles fonts;
    fonts.bold = "/nonexistent/Bold.ttf";
    try {
        // The bad path has to be reported on creation, before any bold text is asked for.
        Renderer::createHeadless(Atlas::build({}), fonts);
        FAIL() << "no error";
    } catch (const RenderError& e) {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix and leaves the rest of the message free.
        EXPECT_EQ(std::string(e.what()).rfind("cannot open font '/nonexistent/Bold.ttf'", 0), 0u) << e.what();
    }
}

class TextCache : public testing::Test {
protected:
    TextCache() {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        text = std::make_unique<detail::TextRenderer>(renderer.get(), FontFiles{});
    }
    // Declaration order matters: members are destroyed in reverse, so the text renderer with its
    // textures goes before the SDL renderer, and that one before the surface it draws into.
    detail::SdlPtr<SDL_Surface> surface;
    detail::SdlPtr<SDL_Renderer> renderer;
    std::unique_ptr<detail::TextRenderer> text;
};

TEST_F(TextCache, UnchangedTextReusesItsTextureAndPixelChangesDoNot) {
    TextStyle style;
    SDL_Texture* first = text->block("Lives 3", style).texture.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text->block("Lives 3", style).texture.get(), first);

    TextStyle fading = style;
    fading.color.a = 0.3f;  // applied when drawing, so still a hit
    EXPECT_EQ(text->block("Lives 3", fading).texture.get(), first);
    EXPECT_EQ(text->cachedBlocks(), 1u);

    TextStyle other = style;
    other.color = {1, 1, 0, 1};
    text->block("Lives 3", other);
    // Starting again from the base style makes each variant differ in one property only. The final
    // 5 is the first block plus one each for colour, bold, outline and text.
    other = style;
    other.bold = true;
    text->block("Lives 3", other);
    other = style;
    other.outline = 2;
    text->block("Lives 3", other);
    text->block("Lives 2", style);
    EXPECT_EQ(text->cachedBlocks(), 5u);
}

TEST_F(TextCache, StaysWithinItsBoundKeepingRecentBlocks) {
    TextStyle style;
    SDL_Texture* title = text->block("TITLE", style).texture.get();
    // Twice as many different scores as the cache can hold forces evictions well before the loop
    // ends.
    for (size_t i = 0; i < detail::TextRenderer::kBlockCapacity * 2; ++i) {
        text->block("score " + std::to_string(i), style);
        text->block("TITLE", style);  // drawn every frame, so never the least recent
    }
    EXPECT_EQ(text->cachedBlocks(), detail::TextRenderer::kBlockCapacity);
    EXPECT_EQ(text->block("TITLE", style).texture.get(), title);
}

}  // namespace
}  // namespace sf
