#pragma once
// Text through SDL2_ttf: fonts per pixel size and outline, and an LRU cache of rendered blocks
// keyed by everything that changes their pixels (internal to render/).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/detail/lru_cache.h"
#include "platform/render/detail/sdl_ptr.h"
#include "platform/render/text.h"

namespace sf::detail {

struct TextKeyView {
    std::string_view text;
    int px, outline;
    bool bold;
    TextAlign align;
    uint32_t fill, outlineColour;  // packed RGBA; the fill's alpha is applied when drawing
    bool operator==(const TextKeyView&) const = default;
};

// A cached text's key. The texts drawn in play (scores, labels) fit the key's own room, so
// writing one into a new or evicted entry allocates nothing; a longer text keeps a string.
struct TextKey {
    TextKeyView rest;  // text member left empty
    TextKey& operator=(const TextKeyView& v) {
        rest = v;
        rest.text = {};
        size_ = v.text.size();
        if (size_ <= kRoom) std::memcpy(room_, v.text.data(), size_);
        else long_.assign(v.text);
        return *this;
    }
    operator TextKeyView() const {
        TextKeyView v = rest;
        v.text = size_ <= kRoom ? std::string_view(room_, size_) : std::string_view(long_);
        return v;
    }

private:
    static constexpr size_t kRoom = 48;
    char room_[kRoom] = {};
    size_t size_ = 0;
    std::string long_;
};

struct TextKeyHash {
    size_t operator()(const TextKeyView& k) const;
};

struct FontKey {
    int px, outline;
    bool bold;
    bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
    size_t operator()(const FontKey& k) const;
};

struct TextBlock {
    SdlPtr<SDL_Texture> texture;  // null for text without visible glyphs
    int w = 0, h = 0;
};

class TextRenderer {
public:
    static constexpr size_t kBlockCapacity = 128;
    static constexpr size_t kFontCapacity = 16;

    // Throws RenderError when SDL2_ttf cannot start or a font file cannot be opened.
    TextRenderer(SDL_Renderer* renderer, const FontFiles& files);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Renders on a cache miss only.
    const TextBlock& block(std::string_view utf8, const TextStyle& style);
    Vec2 measure(std::string_view utf8, const TextStyle& style);
    size_t cachedBlocks() const { return blocks_.size(); }

private:
    struct Line {
        std::string_view text;
        int x = 0, y = 0, w = 0;  // fill box inside the block
    };
    struct Layout {
        std::vector<Line> lines;
        int w = 0, h = 0;
    };

    TextKeyView keyOf(std::string_view utf8, const TextStyle& style) const;
    TTF_Font* font(int px, bool bold, int outline);
    const char* terminated(std::string_view s);  // NUL-terminated copy in scratch_
    // Fills and returns layout_, valid until the next call: measuring each frame reuses its lines.
    const Layout& layout(std::string_view utf8, const TextKeyView& key);
    TextBlock render(const TextKeyView& key);

    struct TtfLibrary {
        TtfLibrary();
        ~TtfLibrary();
    } library_;
    SDL_Renderer* renderer_;
    FontFiles files_;
    LruCache<FontKey, SdlPtr<TTF_Font>, FontKey, FontKeyHash> fonts_{kFontCapacity};
    LruCache<TextKey, TextBlock, TextKeyView, TextKeyHash> blocks_{kBlockCapacity};
    // Sizes of text measured in another style than it is drawn in: shaping it costs the UI's
    // frame more than the rest of its text.
    LruCache<TextKey, Vec2, TextKeyView, TextKeyHash> sizes_{kBlockCapacity};
    std::string scratch_;
    Layout layout_;
};

}  // namespace sf::detail
