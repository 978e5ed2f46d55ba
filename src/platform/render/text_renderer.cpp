// Renders text blocks with SDL2_ttf. Outlines are the same glyphs rendered with a TTF outline
// underneath the fill; lines are composited in straight alpha so edges keep their colour.
#include "platform/render/detail/text_renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/render_error.h"

namespace sf::detail {
namespace {

// keyOf clamps sizes and outline widths to the first two limits; a block with a side longer than
// the third makes layout throw.
constexpr int kMaxPx = 1024;
constexpr int kMaxOutline = 64;
constexpr int kMaxBlockSide = 8192;

// Clamping first keeps an out-of-range channel from wrapping in the cast; 0.5 gives 127.5, which
// rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Red ends up in the top byte. With opaque set the alpha is left out, so fills that differ only in
// alpha share one key and one texture.
uint32_t pack(Color c, bool opaque) {
    return uint32_t{toByte(c.r)} << 24 | uint32_t{toByte(c.g)} << 16 | uint32_t{toByte(c.b)} << 8 |
           (opaque ? 255u : toByte(c.a));
}

SDL_Color unpack(uint32_t c) {
    return {static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
            static_cast<uint8_t>(c)};
}

size_t mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

// Takes ownership of s before testing it, so pass a TTF render result straight in: null becomes an
// exception carrying the TTF error. blendOver reads pixels as 32-bit ARGB, hence the conversion.
SdlPtr<SDL_Surface> toArgb(SDL_Surface* s) {
    SdlPtr<SDL_Surface> owned(s);
    if (!s) throw RenderError(fmt::format("text rendering failed: {}", TTF_GetError()));
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return owned;
    SdlPtr<SDL_Surface> converted(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) throw RenderError(fmt::format("text rendering failed: {}", SDL_GetError()));
    return converted;
}

// Straight-alpha "over" of src onto dst at (dx, dy); both ARGB8888 and unlocked.
void blendOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    for (int y = 0; y < src->h; ++y) {
        const int ty = dy + y;
        // Rows and columns that fall outside dst are dropped, which keeps the writes inside its
        // pixels.
        if (ty < 0 || ty >= dst->h) continue;
        // pitch counts bytes and may include padding, so the row offset is added before the cast
        // to 32-bit pixels.
        auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= dst->w) continue;
            const uint32_t sp = s[x], dp = d[tx];
            const uint32_t sa = sp >> 24, da = dp >> 24;
            if (sa == 0) continue;
            // Here the result is the source pixel itself. Since sa is above 0 from here on, fo
            // below can't be zero.
            if (sa == 255 || da == 0) {
                d[tx] = sp;
                continue;
            }
            // Dividing by fo takes the alpha weighting back out of the colour. White at alpha 128
            // over opaque black: fs is 0.502, fd 0.498, fo 1, so each channel becomes 128 and
            // alpha 255.
            const float fs = sa / 255.0f, fd = da / 255.0f * (1 - fs), fo = fs + fd;
            uint32_t out = static_cast<uint32_t>(std::lround(fo * 255)) << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const float c = (((sp >> shift) & 255) * fs + ((dp >> shift) & 255) * fd) / fo;
                out |= static_cast<uint32_t>(std::lround(c)) << shift;
            }
            d[tx] = out;
        }
    }
}

}  // namespace

size_t TextKeyHash::operator()(const TextKeyView& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    for (size_t v :
         {size_t(k.px), size_t(k.outline), size_t(k.bold), size_t(k.align), size_t(k.fill), size_t(k.outlineColour)})
        h = mix(h, v);
    return h;
}

size_t FontKeyHash::operator()(const FontKey& k) const {
    return mix(mix(size_t(k.px), size_t(k.outline)), size_t(k.bold));
}

// If this throws, the destructor doesn't run, so TTF_Quit is only called after a TTF_Init that
// worked.
TextRenderer::TtfLibrary::TtfLibrary() {
    if (TTF_Init() < 0) throw RenderError(fmt::format("cannot start SDL2_ttf: {}", TTF_GetError()));
}

TextRenderer::TtfLibrary::~TtfLibrary() { TTF_Quit(); }

TextRenderer::TextRenderer(SDL_Renderer* renderer, const FontFiles& files) : renderer_(renderer), files_(files) {
    // Open both faces now so a missing font is reported at start-up, not at the first label.
    font(24, false, 0);
    font(24, true, 0);
}

// Fonts and textures go before TTF_Quit, which library_ (the first member) runs last.
TextRenderer::~TextRenderer() = default;

// The outline width is a setting of the TTF_Font itself, so each width gets its own cached font
// instead of changing one that others use.
TTF_Font* TextRenderer::font(int px, bool bold, int outline) {
    const FontKey key{px, outline, bold};
    if (auto* f = fonts_.find(key)) return f->get();
    const auto& path = bold ? files_.bold : files_.regular;
    SdlPtr<TTF_Font> f(TTF_OpenFont(path.c_str(), px));
    if (!f) throw RenderError(fmt::format("cannot open font '{}': {}", path.string(), TTF_GetError()));
    if (outline > 0) TTF_SetFontOutline(f.get(), outline);
    return fonts_.insert(key, std::move(f)).get();
}

// SDL2_ttf needs a terminating zero, which a string_view doesn't promise. The pointer lasts only
// until the next call, as scratch_ is reused.
const char* TextRenderer::terminated(std::string_view s) {
    scratch_.assign(s);
    return scratch_.c_str();
}

// Rounding to whole pixels lets near sizes share cache entries: 23.6 and 24.2 both become 24. The
// key's text still points at the caller's characters.
TextKeyView TextRenderer::keyOf(std::string_view utf8, const TextStyle& style) const {
    return {utf8,
            std::clamp(static_cast<int>(std::lround(style.size)), 1, kMaxPx),
            std::clamp(static_cast<int>(std::lround(style.outline)), 0, kMaxOutline),
            style.bold,
            style.align,
            pack(style.color, true),
            pack(style.outlineColor, false)};
}

// Returns the shared layout_, which the next call overwrites; its lines are views into utf8, which
// must outlive them.
const TextRenderer::Layout& TextRenderer::layout(std::string_view utf8, const TextKeyView& key) {
    TTF_Font* f = font(key.px, key.bold, 0);
    const int skip = TTF_FontLineSkip(f);
    Layout& out = layout_;
    out.lines.clear();
    size_t pos = 0;
    while (true) {
        // With no newline left, npos is cut to the text's end. "a\n" gives two lines, "a" and an
        // empty one, and empty text gives one empty line.
        const size_t nl = std::min(utf8.find('\n', pos), utf8.size());
        Line line{utf8.substr(pos, nl - pos)};
        if (!line.text.empty() && TTF_SizeUTF8(f, terminated(line.text), &line.w, nullptr) < 0)
            throw RenderError(fmt::format("cannot measure text: {}", TTF_GetError()));
        out.lines.push_back(line);
        if (nl == utf8.size()) break;
        pos = nl + 1;
    }
    int inner = 0;
    for (const auto& l : out.lines) inner = std::max(inner, l.w);
    const int o = key.outline;
    for (size_t i = 0; i < out.lines.size(); ++i) {
        Line& l = out.lines[i];
        // Slack is what the line lacks to the widest one. With inner 100, width 61 and outline 2,
        // a centred line starts at 2 + 39 / 2 = 21.
        const int slack = inner - l.w;
        l.x = o + (key.align == TextAlign::Left ? 0 : key.align == TextAlign::Centre ? slack / 2 : slack);
        l.y = o + static_cast<int>(i) * skip;
    }
    out.w = inner + 2 * o;
    // Line skips count only between lines: three lines with skip 28, font height 27 and outline 2
    // make 56 + 27 + 4 = 87.
    out.h = static_cast<int>(out.lines.size() - 1) * skip + TTF_FontHeight(f) + 2 * o;
    if (out.w > kMaxBlockSide || out.h > kMaxBlockSide)
        throw RenderError(fmt::format("text block of {}x{} pixels is too large", out.w, out.h));
    return out;
}

// When no line has any width the block keeps its size but has a null texture, so whoever draws it
// must check.
TextBlock TextRenderer::render(const TextKeyView& key) {
    const Layout& lay = layout(key.text, key);
    TextBlock block{nullptr, lay.w, lay.h};
    if (std::all_of(lay.lines.begin(), lay.lines.end(), [](const Line& l) { return l.w == 0; })) return block;

    SdlPtr<SDL_Surface> canvas(SDL_CreateRGBSurfaceWithFormat(0, lay.w, lay.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas) throw RenderError(fmt::format("cannot make a text surface: {}", SDL_GetError()));
    for (const Line& l : lay.lines) {
        if (l.w == 0) continue;
        if (key.outline > 0) {
            auto s = toArgb(TTF_RenderUTF8_Blended(font(key.px, key.bold, key.outline), terminated(l.text),
                                                   unpack(key.outlineColour)));
            // The outlined glyphs reach key.outline pixels further on each side, so they start
            // that much earlier to sit centred under the fill. layout already added the outline to
            // l.x and l.y, so this doesn't go below zero.
            blendOver(canvas.get(), s.get(), l.x - key.outline, l.y - key.outline);
        }
        auto s = toArgb(TTF_RenderUTF8_Blended(font(key.px, key.bold, 0), terminated(l.text), unpack(key.fill)));
        blendOver(canvas.get(), s.get(), l.x, l.y);
    }
    block.texture.reset(SDL_CreateTextureFromSurface(renderer_, canvas.get()));
    if (!block.texture) throw RenderError(fmt::format("cannot make a text texture: {}", SDL_GetError()));
    // This mode multiplies colour by alpha when drawing, which fits the straight alpha that
    // blendOver leaves.
    SDL_SetTextureBlendMode(block.texture.get(), SDL_BLENDMODE_BLEND);
    return block;
}

// Rendering happens before the insert, so a text that throws leaves no entry behind.
const TextBlock& TextRenderer::block(std::string_view utf8, const TextStyle& style) {
    const TextKeyView key = keyOf(utf8, style);
    if (auto* b = blocks_.find(key)) return *b;
    return blocks_.insert(key, render(key));
}

Vec2 TextRenderer::measure(std::string_view utf8, const TextStyle& style) {
    // layout would give empty text the height of one line, so zero is answered here.
    if (utf8.empty()) return {0, 0};
    const TextKeyView key = keyOf(utf8, style);
    // A block already drawn knows its size; otherwise only the layout is worked out and cached,
    // without making a texture.
    if (auto* b = blocks_.find(key)) return {float(b->w), float(b->h)};
    if (auto* size = sizes_.find(key)) return *size;
    const Layout& lay = layout(utf8, key);
    return sizes_.insert(key, {float(lay.w), float(lay.h)});
}

}  // namespace sf::detail
