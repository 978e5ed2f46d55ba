/*
 * Builds atlases from generated sprite sheets and compares the packed image and its lookup tables
 * with the input. Frames must stay inside the image and apart from each other, keep their pixels,
 * and be found by "sheet" or "sheet:animation" plus an index. Sheets that are malformed or do not
 * fit must raise SpriteError, whose text errorOf returns for comparison.
 */
#include "platform/render/atlas.h"

#include <gtest/gtest.h>

#include <random>

#include "sheet_builders.h"

namespace sf {
namespace {

using testing_sheets::distinct;
using testing_sheets::make;

// Returns a fixed text when the build succeeds, so a missing error shows up as a readable
// mismatch. Exceptions other than SpriteError pass through to the test.
std::string errorOf(const std::vector<SpriteSheet>& sheets) {
    try {
        Atlas::build(sheets);
    } catch (const SpriteError& e) {
        return e.what();
    }
    return "(no error)";
}

// Right and bottom edges are exclusive: with x = 1 and w = 4 the columns are 1 to 4, and 5 is
// outside.
bool contains(const AtlasRect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

// Random sizes and frame counts, every pixel identifying its sheet, frame and position.
std::vector<SpriteSheet> randomSheets(unsigned seed, int count) {
    // A fixed seed repeats the sheets on one toolchain, but the distribution's algorithm and the
    // order in which the arguments of make are evaluated may differ on another. Checks must hold
    // for whatever sizes come out.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> side(1, 40), frames(1, 4);
    std::vector<SpriteSheet> out;
    for (int i = 0; i < count; ++i) {
        auto pixel = [i](int f, int x, int y) {
            // With sides up to 40 and at most 4 frames, f * 40 + x peaks at 3 * 40 + 39 = 159, so
            // no two columns of a sheet's frames share a green value. Alpha is at least 1, which
            // keeps frame pixels distinct from the transparent gaps.
            return Rgba8{uint8_t(i), uint8_t(f * 40 + x), uint8_t(y), uint8_t(1 + (x + y) % 255)};
        };
        out.push_back(make("s" + std::to_string(i), side(rng), side(rng), frames(rng), pixel));
        // The frames are copied into the new animation before push_back can reallocate anims, so
        // reading anims[0] of the same sheet here is valid.
        if (i % 3 == 0) out.back().anims.push_back({"extra", 4, false, out.back().anims[0].frames});
    }
    return out;
}

TEST(Atlas, PackingKeepsFramesApartInsideTheImageAndPixelsRoundTrip) {
    const auto sheets = randomSheets(7, 120);
    const Atlas atlas = Atlas::build(sheets);
    ASSERT_LE(atlas.width(), Atlas::kMaxSide);
    ASSERT_LE(atlas.height(), Atlas::kMaxSide);

    std::vector<AtlasRect> rects;
    for (FrameId id = 0; id < atlas.frameCount(); ++id) {
        // Ids run from 0 to frameCount() - 1 and take in the built-in white and dot frames too, so
        // those are checked for spacing as well.
        const AtlasRect r = atlas.frame(id).rect;
        // Inside, with the one-pixel transparent ring also inside.
        EXPECT_GE(r.x, 1);
        EXPECT_GE(r.y, 1);
        EXPECT_LE(r.x + r.w + 1, atlas.width());
        EXPECT_LE(r.y + r.h + 1, atlas.height());
        rects.push_back(r);
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const AtlasRect &a = rects[i], &b = rects[j];
            // One clear pixel on either axis is enough. A frame at x = 1 with w = 4 ends at column
            // 4; column 5 stays clear, so a neighbour to its right may start at 1 + 4 + 1 = 6.
            const bool apart =
                a.x + a.w + 1 <= b.x || b.x + b.w + 1 <= a.x || a.y + a.h + 1 <= b.y || b.y + b.h + 1 <= a.y;
            EXPECT_TRUE(apart) << "frames " << i << " and " << j << " touch or overlap";
        }

    for (const auto& s : sheets)
        for (const auto& a : s.anims)
            for (size_t f = 0; f < a.frames.size(); ++f) {
                const auto id = atlas.findFrame(s.name + ":" + a.name, f);
                ASSERT_TRUE(id) << s.name << ":" << a.name << " frame " << f;
                const AtlasFrame& fr = atlas.frame(*id);
                ASSERT_EQ(fr.rect.w, s.width);
                ASSERT_EQ(fr.rect.h, s.height);
                for (int y = 0; y < s.height; ++y)
                    for (int x = 0; x < s.width; ++x)
                        ASSERT_EQ(atlas.pixels()[(fr.rect.y + y) * atlas.width() + fr.rect.x + x],
                                  a.frames[f].pixels[y * s.width + x]);
            }

    // Everything outside the frames is transparent, so nothing can bleed into a neighbour.
    for (int y = 0; y < atlas.height(); ++y)
        for (int x = 0; x < atlas.width(); ++x) {
            bool inside = false;
            // Uses the rects of all frames, built-in ones included; otherwise their opaque pixels
            // would count as stray.
            for (const auto& r : rects) inside = inside || contains(r, x, y);
            if (!inside) {
                ASSERT_EQ(atlas.pixels()[y * atlas.width() + x].a, 0) << x << "," << y;
            }
        }
}

TEST(Atlas, LooksUpByNameAnimationAndIndexAndKeepsFrameMetadata) {
    SpriteSheet ship = make("ship", 4, 2, 2, distinct, {0.25f, 0});
    ship.ppu = 10;
    ship.anims.push_back({"hit", 12, false, {ship.anims[0].frames[1]}});
    const Atlas atlas = Atlas::build({ship, make("enemies/e1", 3, 3, 1, distinct)});

    const AtlasAnim* def = atlas.findAnim("ship");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->name, "default");
    EXPECT_EQ(def->frames.size(), 2u);
    const AtlasAnim* hit = atlas.findAnim("ship:hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->fps, 12);
    EXPECT_FALSE(hit->loop);
    // A bare sheet name stands for its "default" animation, and the index defaults to 0.
    EXPECT_EQ(atlas.findFrame("ship"), def->frames[0]);
    EXPECT_NE(atlas.findFrame("ship", 1), atlas.findFrame("ship", 0));

    const AtlasFrame& f = atlas.frame(*atlas.findFrame("ship:hit"));
    EXPECT_EQ(f.pivot, (Vec2{0.25f, 0}));
    // 4 x 2 pixels at 10 pixels per unit give 0.4 x 0.2.
    EXPECT_EQ(f.worldSize(), (Vec2{0.4f, 0.2f}));
    EXPECT_TRUE(atlas.findFrame("enemies/e1:default"));

    EXPECT_EQ(atlas.findAnim("ship:missing"), nullptr);
    EXPECT_EQ(atlas.findAnim("nobody"), nullptr);
    // Only a prefix of the sheet name "enemies/e1"; a slash in a name does not make its folder
    // part searchable.
    EXPECT_EQ(atlas.findAnim("enemies"), nullptr);
    // "hit" has one frame, so index 1 is past the end and gives an empty result, while a bad id
    // passed to frame() throws.
    EXPECT_FALSE(atlas.findFrame("ship:hit", 1));
    EXPECT_THROW(atlas.frame(static_cast<FrameId>(atlas.frameCount())), std::out_of_range);
}

TEST(Atlas, AlwaysHoldsTheWhiteSquareAndSoftDot) {
    const Atlas atlas = Atlas::build({});
    ASSERT_TRUE(atlas.findFrame(Atlas::kWhite));
    ASSERT_TRUE(atlas.findFrame(Atlas::kDot));
    EXPECT_EQ(atlas.white(), *atlas.findFrame(Atlas::kWhite));
    EXPECT_EQ(atlas.dot(), *atlas.findFrame(Atlas::kDot));

    auto at = [&](const AtlasRect& r, int x, int y) { return atlas.pixels()[(r.y + y) * atlas.width() + r.x + x]; };
    const AtlasRect w = atlas.frame(atlas.white()).rect;
    for (int y = 0; y < w.h; ++y)
        for (int x = 0; x < w.w; ++x) EXPECT_EQ(at(w, x, y), (Rgba8{255, 255, 255, 255}));

    const AtlasRect d = atlas.frame(atlas.dot()).rect;
    EXPECT_GT(at(d, d.w / 2, d.h / 2).a, 200);                  // solid middle
    EXPECT_EQ(at(d, 0, 0).a, 0);                                // round: corners clear
    EXPECT_LT(at(d, 1, d.h / 2).a, at(d, d.w / 4, d.h / 2).a);  // fading towards the rim
    EXPECT_EQ(at(d, d.w / 2, d.h / 2).r, 255);
}

TEST(Atlas, RejectsBadSheetsWithClearMessages) {
    SpriteSheet shortFrame = make("torn", 2, 2, 1, distinct);
    // A 2 x 2 frame needs 4 pixels; dropping one gives the 3 quoted in the message.
    shortFrame.anims[0].frames[0].pixels.pop_back();
    SpriteSheet noFrames = make("hollow", 2, 2, 1, distinct);
    noFrames.anims[0].frames.clear();

    EXPECT_EQ(errorOf({make("builtin/white", 1, 1, 1, distinct)}),
              "sprite 'builtin/white': names under 'builtin/' are reserved");
    // The sizes differ, so it is the name alone that makes a duplicate.
    EXPECT_EQ(errorOf({make("a", 1, 1, 1, distinct), make("a", 2, 2, 1, distinct)}), "duplicate sprite 'a'");
    EXPECT_EQ(errorOf({make("", 1, 1, 1, distinct)}), "sprite sheet without a name");
    EXPECT_EQ(errorOf({shortFrame}), "sprite 'torn': animation 'default' has a frame of 3 pixels, expected 4");
    EXPECT_EQ(errorOf({noFrames}), "sprite 'hollow': animation 'default' has no frames");
}

TEST(Atlas, FramesThatCannotFitAreAnErrorNotATruncatedImage) {
    const auto blank = [](int, int, int) { return Rgba8{}; };
    EXPECT_NO_THROW(Atlas::build({make("big", 1024, 1024, 1, blank)}));
    // The 4 counts the two big frames plus the white square and the dot. Two big frames in a row
    // need 1 + 1024 + 1 + 1024 + 1 = 2051 pixels with their clear borders, more than 2048, and the
    // same holds for stacking them.
    EXPECT_EQ(errorOf({make("big", 1024, 1024, 2, blank)}), "4 sprite frames do not fit in one 2048x2048 atlas");
}

}  // namespace
}  // namespace sf
