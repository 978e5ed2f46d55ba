// Parser for the pixel-art sprite text format. Errors carry "file:line: " so an artist can jump
// straight to the problem.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/render/sprite_sheet.h"

namespace sf {
namespace {

constexpr int kMaxSide = 1024;  // keeps a typo like "size 16 1600" from allocating wildly
constexpr float kDefaultFps = 8;

std::string count(size_t n, std::string_view noun) { return fmt::format("{} {}{}", n, noun, n == 1 ? "" : "s"); }

// '\r' counts as space, so files with Windows line endings parse the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Whitespace-separated words; words from index `keep` on that start with '#' begin a comment.
std::vector<std::string_view> words(std::string_view s, size_t keep) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i == s.size()) break;
        size_t j = i;
        while (j < s.size() && !isSpace(s[j])) ++j;
        // The first `keep` words are exempt because a colour also starts with '#': with keep = 2,
        // "a #ff0000 # skin" gives "a" and "#ff0000" and drops the rest.
        if (out.size() >= keep && s[i] == '#') break;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// A row may carry a trailing comment after whitespace. '#' is never a palette character: a line
// starting with it is a comment.
std::string_view stripRowComment(std::string_view s) {
    // Only a '#' that follows whitespace starts a comment. In "ab#c" it stays in the row, which
    // then fails as an unknown character.
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] == '#' && isSpace(s[i - 1])) return trim(s.substr(0, i));
    return s;
}

// The whole view must be used up, so "16px", an empty word and a number too large for int all give
// nullopt.
std::optional<int> parseInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// from_chars also accepts "inf" and "nan", so a finite result is checked for separately.
std::optional<float> parseFloat(std::string_view s) {
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> hexByte(char hi, char lo) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    int h = nibble(hi), l = nibble(lo);
    if (h < 0 || l < 0) return std::nullopt;
    return h * 16 + l;
}

std::optional<Rgba8> parseColour(std::string_view s) {
    if (s == "transparent") return Rgba8{0, 0, 0, 0};
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    std::array<uint8_t, 4> c{0, 0, 0, 255};
    // Seven characters fill three bytes and leave alpha at 255; nine fill all four, so "#ff800040"
    // gives 255, 128, 0, 64.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        auto b = hexByte(s[1 + i * 2], s[2 + i * 2]);
        if (!b) return std::nullopt;
        c[i] = static_cast<uint8_t>(*b);
    }
    return Rgba8{c[0], c[1], c[2], c[3]};
}

// A state machine fed one line at a time. section_ moves from Header to Palette to Body and never
// back, and frameLine_ is non-zero while a frame is open. An instance parses one text: run() moves
// the sheet out and resets nothing. file_ is a view, so the display name must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view file) : file_(file) { index_.fill(-1); }

    SpriteSheet run(std::string_view text) {
        // A UTF-8 byte order mark would otherwise stick to the first word and hide its keyword.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        size_t pos = 0;
        while (pos < text.size()) {
            size_t nl = text.find('\n', pos);
            // A last line without a newline is handled too; pos then passes the end and stops the
            // loop.
            if (nl == std::string_view::npos) nl = text.size();
            ++line_;
            handle(text.substr(pos, nl - pos));
            pos = nl + 1;
        }
        finish();
        return std::move(sheet_);
    }

private:
    enum class Section { Header, Palette, Body };

    // Takes a line of its own so that an unfinished frame or empty animation is reported where it
    // began, not where the gap was noticed.
    [[noreturn]] void fail(int line, const std::string& msg) const {
        throw SpriteError(fmt::format("{}:{}: {}", file_, line, msg));
    }
    [[noreturn]] void fail(const std::string& msg) const { fail(std::max(line_, 1), msg); }

    void handle(std::string_view raw) {
        std::string_view s = trim(raw);
        if (s.empty() || s.front() == '#') return;
        // While the open frame lacks rows, a line is taken as pixels before it is tried as a
        // keyword, since a row can spell one: "size" is a valid row of a sprite 4 wide with those
        // palette characters.
        if (frameOpen() && rows_ < sheet_.height) {
            std::string_view row = stripRowComment(s);
            const std::string_view first = words(s, 1).front();
            const bool keyword = first == "frame" || first == "anim";
            // "frame" or "anim" that cannot be a row here means the frame was cut short, which
            // says more than a complaint about the row's width or characters.
            if (keyword && !isValidRow(row))
                fail(frameLine_, fmt::format("frame has {}, expected {}", count(rows_, "row"), sheet_.height));
            addRow(row);
            return;
        }
        // With keep = 1 a trailing comment vanishes, but so does a palette entry's colour, so the
        // Palette case splits the line again with keep = 2.
        auto w = words(s, 1);
        const std::string_view key = w[0];
        if (key == "size") return onSize(w);
        if (key == "ppu") return onPpu(w);
        if (key == "pivot") return onPivot(w);
        if (key == "palette") return onPalette(w);
        if (key == "anim") return onAnim(w);
        if (key == "frame") return onFrame(w);
        switch (section_) {
            case Section::Header:
                fail(fmt::format("expected 'size', 'ppu', 'pivot' or 'palette', got '{}'", key));
            case Section::Palette:
                return onPaletteEntry(words(s, 2));
            case Section::Body:
                // A full frame stays open until the next "frame" or "anim", so reaching this point
                // with one open means surplus text: a single word is reported as an extra row.
                if (!frameOpen()) fail(fmt::format("expected 'frame' after 'anim', got '{}'", s));
                if (w.size() == 1) fail(fmt::format("frame has more than {}", count(sheet_.height, "row")));
                fail(fmt::format("expected 'frame' or 'anim', got '{}'", s));
        }
    }

    void headerOnly(std::string_view key) const {
        if (section_ != Section::Header) fail(fmt::format("'{}' must come before 'palette'", key));
    }
    void noExtra(const std::vector<std::string_view>& w, size_t n, std::string_view usage) const {
        if (w.size() != n) fail(fmt::format("expected '{}'", usage));
    }

    void onSize(const std::vector<std::string_view>& w) {
        headerOnly("size");
        // sizeLine_ doubles as the "size seen" flag; line numbers start at 1, so 0 means not yet.
        if (sizeLine_) fail("duplicate 'size'");
        noExtra(w, 3, "size WIDTH HEIGHT");
        auto x = parseInt(w[1]), y = parseInt(w[2]);
        if (!x || !y || *x < 1 || *y < 1 || *x > kMaxSide || *y > kMaxSide)
            fail(fmt::format("bad size '{} {}': width and height are whole numbers 1..{}", w[1], w[2], kMaxSide));
        sheet_.width = *x;
        sheet_.height = *y;
        sizeLine_ = line_;
    }

    void onPpu(const std::vector<std::string_view>& w) {
        headerOnly("ppu");
        noExtra(w, 2, "ppu PIXELS_PER_UNIT");
        auto v = parseFloat(w[1]);
        if (!v || *v <= 0) fail(fmt::format("bad ppu '{}': expected a positive number", w[1]));
        // Unlike "size", "ppu" and "pivot" may be repeated or left out: the last one wins, and
        // without one the sheet keeps its initial value.
        sheet_.ppu = *v;
    }

    void onPivot(const std::vector<std::string_view>& w) {
        headerOnly("pivot");
        noExtra(w, 3, "pivot X Y");
        auto x = parseFloat(w[1]), y = parseFloat(w[2]);
        if (!x || !y || *x < 0 || *x > 1 || *y < 0 || *y > 1)
            fail(fmt::format("bad pivot '{} {}': expected two numbers 0..1", w[1], w[2]));
        sheet_.pivot = {*x, *y};
    }

    void onPalette(const std::vector<std::string_view>& w) {
        if (section_ != Section::Header) fail("duplicate 'palette'");
        // Requiring the size here means that every later section can rely on the sheet's width and
        // height being set.
        if (!sizeLine_) fail("missing 'size' before 'palette'");
        noExtra(w, 1, "palette");
        section_ = Section::Palette;
    }

    void onPaletteEntry(const std::vector<std::string_view>& w) {
        const std::string_view sym = w[0];
        // The range excludes spaces and non-ASCII bytes, which also keeps the lookup in index_
        // within its 128 entries.
        if (sym.size() != 1 || sym[0] < 0x21 || sym[0] > 0x7e)
            fail(
                fmt::format("expected a palette entry (one printable ASCII character and a colour), "
                            "'anim' or 'frame', got '{}'",
                            sym));
        if (w.size() != 2) fail(fmt::format("palette entry '{}' needs exactly one colour", sym));
        auto colour = parseColour(w[1]);
        if (!colour) fail(fmt::format("bad colour '{}': expected #rrggbb, #rrggbbaa or 'transparent'", w[1]));
        auto& slot = index_[static_cast<unsigned char>(sym[0])];
        if (slot >= 0) fail(fmt::format("duplicate palette character '{}'", sym));
        // The slot is the palette's size before the push, which is the index the new entry gets.
        slot = static_cast<int>(sheet_.palette.size());
        sheet_.palette.push_back({sym[0], *colour});
    }

    void requirePalette() const {
        if (!sizeLine_) fail("missing 'size' before the first frame");
        if (section_ == Section::Header) fail("missing 'palette' before the first frame");
    }

    void onAnim(const std::vector<std::string_view>& w) {
        requirePalette();
        // Frames seen before the first "anim" already went into the made-up "default" animation,
        // so the two styles cannot be mixed in one file.
        if (implicitAnim_)
            fail(
                "'anim' after frames that belong to no animation: when a file has 'anim' lines, "
                "each animation starts with one");
        noExtra(w, 4, "anim NAME FPS loop|once");
        if (w[1].find(':') != std::string_view::npos) fail(fmt::format("animation name '{}' cannot contain ':'", w[1]));
        auto fps = parseFloat(w[2]);
        if (!fps || *fps <= 0) fail(fmt::format("bad fps '{}': expected a positive number", w[2]));
        if (w[3] != "loop" && w[3] != "once") fail(fmt::format("bad play mode '{}': expected 'loop' or 'once'", w[3]));
        for (const auto& a : sheet_.anims)
            if (a.name == w[1]) fail(fmt::format("duplicate animation '{}'", w[1]));
        // Must run before the push: it checks anims.back(), which has to be the previous animation
        // still.
        closeAnim();
        sheet_.anims.push_back({std::string(w[1]), *fps, w[3] == "loop", {}});
        animLine_ = line_;
        section_ = Section::Body;
    }

    void onFrame(const std::vector<std::string_view>& w) {
        requirePalette();
        noExtra(w, 1, "frame");
        closeFrame();
        // A file without "anim" lines gets one looping animation at kDefaultFps. animLine_ stays 0
        // for it, as no line declared it.
        if (sheet_.anims.empty()) {
            sheet_.anims.push_back({"default", kDefaultFps, true, {}});
            implicitAnim_ = true;
        }
        sheet_.anims.back().frames.push_back({std::vector<Rgba8>(static_cast<size_t>(sheet_.width) * sheet_.height)});
        frameLine_ = line_;
        rows_ = 0;
        section_ = Section::Body;
    }

    // Makes the same checks as addRow but answers instead of throwing, so handle() can tell a row
    // from a keyword.
    bool isValidRow(std::string_view row) const {
        if (row.size() != static_cast<size_t>(sheet_.width)) return false;
        for (char c : row)
            if (static_cast<unsigned char>(c) >= 128 || index_[static_cast<unsigned char>(c)] < 0) return false;
        return true;
    }

    void addRow(std::string_view row) {
        // Checked before the width, because a non-ASCII character takes several bytes in UTF-8 and
        // would make the count misleading. It also keeps the index_ lookup below in range.
        for (size_t i = 0; i < row.size(); ++i)
            if (static_cast<unsigned char>(row[i]) >= 128)
                fail(fmt::format("row has a non-ASCII character at column {}", i + 1));
        if (row.size() != static_cast<size_t>(sheet_.width))
            fail(fmt::format("row has {}, expected {}", count(row.size(), "character"), sheet_.width));
        auto& px = sheet_.anims.back().frames.back().pixels;
        for (size_t i = 0; i < row.size(); ++i) {
            int slot = index_[static_cast<unsigned char>(row[i])];
            if (slot < 0) fail(fmt::format("unknown palette character '{}' at column {}", row[i], i + 1));
            // Rows are stored top first: at width 16, the fourth character of the third row goes
            // to 2 * 16 + 3 = 35.
            px[static_cast<size_t>(rows_) * sheet_.width + i] = sheet_.palette[slot].colour;
        }
        ++rows_;
    }

    bool frameOpen() const { return frameLine_ != 0; }

    void closeFrame() {
        // handle() catches a frame cut short by a keyword, so this error is met when the text ends
        // in the middle of a frame.
        if (frameOpen() && rows_ < sheet_.height)
            fail(frameLine_, fmt::format("frame has {}, expected {}", count(rows_, "row"), sheet_.height));
        frameLine_ = 0;
    }

    void closeAnim() {
        closeFrame();
        // animLine_ is set only after an animation has been pushed, so back() is valid whenever it
        // is non-zero.
        if (animLine_ && sheet_.anims.back().frames.empty())
            fail(animLine_, fmt::format("animation '{}' has no frames", sheet_.anims.back().name));
    }

    void finish() {
        // Goes first so that a text ending inside a frame or an animation is reported at the line
        // that opened it.
        closeAnim();
        if (!sizeLine_) fail("missing 'size'");
        if (section_ == Section::Header) fail("missing 'palette'");
        // closeAnim() has already refused an animation without frames, so a sheet that gets past
        // here has at least one frame in each.
        if (sheet_.anims.empty()) fail("no frames");
    }

    std::string_view file_;
    SpriteSheet sheet_;
    std::array<int, 128> index_;  // palette slot per ASCII character, -1 when unused
    Section section_ = Section::Header;
    int line_ = 0;
    int sizeLine_ = 0, animLine_ = 0, frameLine_ = 0;
    // Rows read so far into the open frame; also the index of the next row to fill.
    int rows_ = 0;
    bool implicitAnim_ = false;
};

}  // namespace

// Throws SpriteError at the first problem, so a returned sheet is complete except for its name,
// which is left to the caller.
SpriteSheet parseSpriteFile(std::string_view text, std::string_view displayName) {
    return Parser(displayName).run(text);
}

}  // namespace sf
