/*
 * Feeds sprite text to parseSpriteFile and checks either the sheet it returns or the exact message
 * of the error it throws. The first tests cover good input: a fixture file with every part, the
 * defaults when parts are left out, Windows line endings, and rows that look like keywords. A
 * table of broken texts then runs as one parameterised test, each entry pairing a text with its
 * full message, so both the wording and the reported line number are fixed by these tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/render/sprite_sheet.h"

namespace sf {
namespace {

constexpr Rgba8 kClear{0, 0, 0, 0};
constexpr Rgba8 kRed{255, 0, 0, 255};
// Half-transparent, so a parser that dropped the alpha digits of an eight-digit colour would be
// noticed.
constexpr Rgba8 kGreen{0, 255, 0, 128};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// Opened in binary so the parser sees the file's own line endings. A fixture that cannot be opened
// yields an empty string, which shows up as a parse error about a missing 'size'.
std::string readFixture(const char* name) {
    std::ifstream in(std::string(SF_SOURCE_DIR) + "/tests/platform/render/fixtures/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Returns the message, or a marker text when the sprite parses, so a broken text that is accepted
// fails with a readable mismatch. The file name is fixed because the expected messages start with
// it. Exceptions other than SpriteError are not caught here and fail the test.
std::string errorOf(std::string_view text) {
    try {
        parseSpriteFile(text, "ship.sprite");
    } catch (const SpriteError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(SpriteParser, ReadsEveryPartOfTheGoodFixture) {
    const SpriteSheet s = parseSpriteFile(readFixture("good.sprite"), "good.sprite");
    EXPECT_EQ(s.width, 4);
    EXPECT_EQ(s.height, 3);
    EXPECT_FLOAT_EQ(s.ppu, 10);
    EXPECT_EQ(s.pivot, (Vec2{0.5f, 0}));
    // A fatal check, because the next lines index into the palette; the same goes for the size
    // checks on animations and frames below. Entries are expected in the order of the file.
    ASSERT_EQ(s.palette.size(), 4u);
    EXPECT_EQ(s.palette[2].symbol, 'g');
    EXPECT_EQ(s.palette[2].colour, kGreen);

    ASSERT_EQ(s.anims.size(), 2u);
    EXPECT_EQ(s.anims[0].name, "idle");
    EXPECT_FLOAT_EQ(s.anims[0].fps, 6);
    EXPECT_TRUE(s.anims[0].loop);
    EXPECT_EQ(s.anims[1].name, "hit");
    EXPECT_FLOAT_EQ(s.anims[1].fps, 12.5f);
    EXPECT_FALSE(s.anims[1].loop);
    ASSERT_EQ(s.anims[0].frames.size(), 2u);
    ASSERT_EQ(s.anims[1].frames.size(), 1u);

    // Frame 0 rows: "r..g" ".BB." (blank line skipped) "g..r"; row-major, top row first.
    const std::vector<Rgba8> f0{kRed,  kClear, kClear, kGreen, kClear, kBlue,
                                kBlue, kClear, kGreen, kClear, kClear, kRed};
    EXPECT_EQ(s.anims[0].frames[0].pixels, f0);
    // Pixels are indexed by y * 4 + x in this sheet: 4 is the start of the second row and 11 = 2 *
    // 4 + 3 is the last pixel of the last row.
    const auto& f1 = s.anims[0].frames[1].pixels;
    EXPECT_EQ(f1[0], kRed);
    EXPECT_EQ(f1[4], kGreen);
    EXPECT_EQ(f1[11], kBlue);  // the row's trailing comment is not part of it
    // Index 5 is row 1, column 1. The second animation counts its frames from 0 again.
    EXPECT_EQ(s.anims[1].frames[0].pixels[5], kRed);
}

TEST(SpriteParser, FileWithoutAnimLinesHasOneDefaultAnimation) {
    const SpriteSheet s =
        parseSpriteFile("size 2 1\npalette\n  a #010203\n  . transparent\nframe\na.\nframe\n.a\n", "dot.sprite");
    // The text has no ppu, pivot or anim line, so these values are the defaults: 20, the centre,
    // and one animation called "default" that takes both frames.
    EXPECT_FLOAT_EQ(s.ppu, 20);
    EXPECT_EQ(s.pivot, (Vec2{0.5f, 0.5f}));
    ASSERT_EQ(s.anims.size(), 1u);
    EXPECT_EQ(s.anims[0].name, "default");
    ASSERT_EQ(s.anims[0].frames.size(), 2u);
    // The second frame's row is ".a", which gives the transparent pixel first. A six-digit colour
    // is opaque.
    EXPECT_EQ(s.anims[0].frames[1].pixels, (std::vector<Rgba8>{kClear, {1, 2, 3, 255}}));
}

TEST(SpriteParser, ToleratesWindowsLineEndingsByteOrderMarkAndIndentation) {
    // The text starts with the three bytes of a UTF-8 byte order mark, which must not become part
    // of the word "size". It also mixes tabs, spaces, upper and lower case hex digits, a comment
    // line between the palette and the frame, and spaces after a row, which must not count towards
    // the row's width of 2.
    const SpriteSheet s = parseSpriteFile(
        "\xEF\xBB\xBFsize 2 1\r\n\tpalette\r\n  x #FFffFF\r\n# note\r\n  frame\r\n  xx  \r\n", "crlf.sprite");
    EXPECT_EQ(s.anims[0].frames[0].pixels, (std::vector<Rgba8>{{255, 255, 255, 255}, {255, 255, 255, 255}}));
}

TEST(SpriteParser, RowThatSpellsAKeywordIsStillARow) {
    // Five palette letters make "frame" a valid 5-wide row; it must not start a new frame.
    const SpriteSheet s = parseSpriteFile(
        "size 5 2\npalette\n f #000001\n r #000002\n a #000003\n m #000004\n e #000005\nframe\nframe\nmeraf\n",
        "word.sprite");
    // The first "frame" opens the frame, and the second is read as its first row because a row is
    // still due. Taking it for the keyword would leave the first frame with no rows.
    ASSERT_EQ(s.anims[0].frames.size(), 1u);
    EXPECT_EQ(s.anims[0].frames[0].pixels[0].b, 1);
    // Index 5 is the start of the second row, "meraf", and 'm' has blue 4. Each letter has its own
    // blue value, so the number read tells which letter was used.
    EXPECT_EQ(s.anims[0].frames[0].pixels[5].b, 4);
}

struct BrokenCase {
    // Also becomes the test's name, with other characters replaced, so two entries must not differ
    // only in punctuation.
    const char* what;
    const char* text;
    // The whole expected message, including the file name and the line, counted from 1.
    const char* error;
};

class SpriteParserErrors : public testing::TestWithParam<BrokenCase> {};

// Compares the complete text, so rewording a message in the parser means changing its entry in the
// table too.
TEST_P(SpriteParserErrors, NameFileLineAndProblem) { EXPECT_EQ(errorOf(GetParam().text), GetParam().error); }

INSTANTIATE_TEST_SUITE_P(
    Table, SpriteParserErrors,
    testing::Values(
        BrokenCase{"short row", "size 4 2\npalette\n . transparent\nframe\n....\n...\n",
                   "ship.sprite:6: row has 3 characters, expected 4"},
        BrokenCase{"long row", "size 4 2\npalette\n . transparent\nframe\n.....\n....\n",
                   "ship.sprite:5: row has 5 characters, expected 4"},
        BrokenCase{"unknown palette char", "size 4 1\npalette\n . transparent\nframe\n..x.\n",
                   "ship.sprite:5: unknown palette character 'x' at column 3"},
        BrokenCase{"non-ASCII in a row", "size 2 1\npalette\n . transparent\nframe\n.\xC3\xA9\n",
                   "ship.sprite:5: row has a non-ASCII character at column 2"},
        BrokenCase{"bad hex digit", "size 1 1\npalette\n k #12345g\n",
                   "ship.sprite:3: bad colour '#12345g': expected #rrggbb, #rrggbbaa or 'transparent'"},
        BrokenCase{"colour without #", "size 1 1\npalette\n k 123456\n",
                   "ship.sprite:3: bad colour '123456': expected #rrggbb, #rrggbbaa or 'transparent'"},
        BrokenCase{"short colour", "size 1 1\npalette\n k #fff\n",
                   "ship.sprite:3: bad colour '#fff': expected #rrggbb, #rrggbbaa or 'transparent'"},
        BrokenCase{"palette entry without colour", "size 1 1\npalette\n k\n",
                   "ship.sprite:3: palette entry 'k' needs exactly one colour"},
        BrokenCase{"duplicate palette char", "size 1 1\npalette\n k #000000\n k #ffffff\n",
                   "ship.sprite:4: duplicate palette character 'k'"},
        BrokenCase{"multi-byte palette char", "size 1 1\npalette\n \xC3\xA9 #000000\n",
                   "ship.sprite:3: expected a palette entry (one printable ASCII character and a colour), "
                   "'anim' or 'frame', got '\xC3\xA9'"},
        BrokenCase{"missing size", "palette\n . transparent\nframe\n.\n",
                   "ship.sprite:1: missing 'size' before 'palette'"},
        BrokenCase{"missing size and palette", "frame\n.\n", "ship.sprite:1: missing 'size' before the first frame"},
        BrokenCase{"empty file", "", "ship.sprite:1: missing 'size'"},
        BrokenCase{"missing palette", "size 1 1\nframe\n.\n",
                   "ship.sprite:2: missing 'palette' before the first frame"},
        BrokenCase{"no frames", "size 1 1\npalette\n . transparent\n", "ship.sprite:3: no frames"},
        BrokenCase{"frame with too few rows before the next",
                   "size 1 3\npalette\n . transparent\nframe\n.\n.\nframe\n.\n.\n.\n",
                   "ship.sprite:4: frame has 2 rows, expected 3"},
        BrokenCase{"frame with too few rows before an anim",
                   "size 1 2\npalette\n . transparent\nanim a 8 loop\nframe\n.\nanim b 8 loop\nframe\n.\n.\n",
                   "ship.sprite:5: frame has 1 row, expected 2"},
        BrokenCase{"frame with too few rows at the end", "size 1 2\npalette\n . transparent\nframe\n.\n",
                   "ship.sprite:4: frame has 1 row, expected 2"},
        BrokenCase{"frame with too many rows", "size 1 1\npalette\n . transparent\nframe\n.\n.\n",
                   "ship.sprite:6: frame has more than 1 row"},
        BrokenCase{"anim without frames", "size 1 1\npalette\n . transparent\nanim a 8 loop\nanim b 8 loop\nframe\n.\n",
                   "ship.sprite:4: animation 'a' has no frames"},
        BrokenCase{"last anim without frames",
                   "size 1 1\npalette\n . transparent\nanim a 8 loop\nframe\n.\nanim b 8 once\n",
                   "ship.sprite:7: animation 'b' has no frames"},
        BrokenCase{"implicit frames then anim",
                   "size 1 1\npalette\n . transparent\nframe\n.\nanim a 8 loop\nframe\n.\n",
                   "ship.sprite:6: 'anim' after frames that belong to no animation: when a file has 'anim' lines, "
                   "each animation starts with one"},
        BrokenCase{"duplicate anim", "size 1 1\npalette\n . transparent\nanim a 8 loop\nframe\n.\nanim a 4 once\n",
                   "ship.sprite:7: duplicate animation 'a'"},
        BrokenCase{"bad fps", "size 1 1\npalette\n . transparent\nanim a fast loop\n",
                   "ship.sprite:4: bad fps 'fast': expected a positive number"},
        BrokenCase{"zero fps", "size 1 1\npalette\n . transparent\nanim a 0 loop\n",
                   "ship.sprite:4: bad fps '0': expected a positive number"},
        BrokenCase{"bad play mode", "size 1 1\npalette\n . transparent\nanim a 8 forever\n",
                   "ship.sprite:4: bad play mode 'forever': expected 'loop' or 'once'"},
        BrokenCase{"colon in anim name", "size 1 1\npalette\n . transparent\nanim a:b 8 loop\n",
                   "ship.sprite:4: animation name 'a:b' cannot contain ':'"},
        BrokenCase{"anim missing words", "size 1 1\npalette\n . transparent\nanim a 8\n",
                   "ship.sprite:4: expected 'anim NAME FPS loop|once'"},
        BrokenCase{"zero size", "size 0 4\n",
                   "ship.sprite:1: bad size '0 4': width and height are whole numbers 1..1024"},
        BrokenCase{"huge size", "size 16 5000\n",
                   "ship.sprite:1: bad size '16 5000': width and height are whole numbers 1..1024"},
        BrokenCase{"fractional size", "size 1.5 2\n",
                   "ship.sprite:1: bad size '1.5 2': width and height are whole numbers 1..1024"},
        BrokenCase{"size missing height", "size 16\n", "ship.sprite:1: expected 'size WIDTH HEIGHT'"},
        BrokenCase{"duplicate size", "size 1 1\nsize 2 2\n", "ship.sprite:2: duplicate 'size'"},
        BrokenCase{"negative ppu", "size 1 1\nppu -3\n", "ship.sprite:2: bad ppu '-3': expected a positive number"},
        BrokenCase{"infinite ppu", "size 1 1\nppu inf\n", "ship.sprite:2: bad ppu 'inf': expected a positive number"},
        BrokenCase{"pivot out of range", "size 1 1\npivot 0.5 1.5\n",
                   "ship.sprite:2: bad pivot '0.5 1.5': expected two numbers 0..1"},
        BrokenCase{"size after palette", "size 1 1\npalette\nsize 2 2\n",
                   "ship.sprite:3: 'size' must come before 'palette'"},
        BrokenCase{"unknown header line", "size 1 1\nscale 2\n",
                   "ship.sprite:2: expected 'size', 'ppu', 'pivot' or 'palette', got 'scale'"},
        BrokenCase{"rows before any frame line", "size 1 1\npalette\n . transparent\nanim a 8 loop\n.\n",
                   "ship.sprite:5: expected 'frame' after 'anim', got '.'"},
        BrokenCase{"text after frame keyword", "size 1 1\npalette\n . transparent\nframe 2\n",
                   "ship.sprite:4: expected 'frame'"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and wants them
        // unique within the suite. "bad fps" becomes "bad_fps", and "colour without #" becomes
        // "colour_without__".
        std::string name;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold.
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
}  // namespace sf
