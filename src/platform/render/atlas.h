#pragma once
// Every sprite frame packed into one RGBA image, looked up by sprite name, animation and index.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/sprite_sheet.h"

namespace sf {

using FrameId = uint32_t;

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const AtlasRect&) const = default;
};

struct AtlasFrame {
    AtlasRect rect;  // atlas pixels; w × h is the frame's size in art pixels
    Vec2 pivot;      // fraction of the frame, (0,0) = bottom-left
    float ppu = 20;  // art pixels per world unit
    Vec2 worldSize() const { return {rect.w / ppu, rect.h / ppu}; }
};

struct AtlasAnim {
    std::string name;
    float fps = 8;
    bool loop = true;
    std::vector<FrameId> frames;  // never empty
    std::string ref;     // "SPRITE:NAME"
    bool first = false;  // the sprite's first, which "SPRITE" alone also names
    // Whether findAnim(r) gives this animation: a renderer checks its cached one by this, with no
    // copy of the name it was found by.
    bool isNamedBy(std::string_view r) const {
        if (r.size() == ref.size()) return !r.empty() && r == ref;
        return first && r.size() + 1 + name.size() == ref.size() && std::string_view(ref).substr(0, r.size()) == r;
    }
};

class Atlas {
public:
    static constexpr int kMaxSide = 2048;
    static constexpr std::string_view kWhite = "builtin/white";  // solid rectangles, lines
    static constexpr std::string_view kDot = "builtin/dot";      // soft round particle

    // Packs the sheets plus the built-in frames, each frame ringed by a transparent pixel so
    // neighbours never bleed. Throws SpriteError on a missing, repeated or reserved name, a
    // malformed sheet, or frames that do not fit in kMaxSide × kMaxSide.
    static Atlas build(const std::vector<SpriteSheet>& sheets);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Rgba8>& pixels() const { return pixels_; }  // row-major, top row first

    // "NAME" is the sprite's first animation, "NAME:ANIM" a named one; nullptr when unknown.
    const AtlasAnim* findAnim(std::string_view ref) const;
    // Frame `index` of findAnim(ref); nullopt when the sprite, animation or index is unknown.
    std::optional<FrameId> findFrame(std::string_view ref, size_t index = 0) const;
    // Every animation as "NAME:ANIM", sprites in name order, animations in file order.
    std::vector<std::string> animRefs() const;
    const AtlasFrame& frame(FrameId id) const { return frames_.at(id); }
    size_t frameCount() const { return frames_.size(); }
    // Calls f(anim) for every animation, sprites in name order.
    template <class F>
    void forEachAnim(F&& f) const {
        for (const auto& [sprite, anims] : sprites_)
            for (const AtlasAnim& a : anims) f(a);
    }
    FrameId white() const { return white_; }
    FrameId dot() const { return dot_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba8> pixels_;
    std::vector<AtlasFrame> frames_;
    std::map<std::string, std::vector<AtlasAnim>, std::less<>> sprites_;
    FrameId white_ = 0, dot_ = 0;
};

}  // namespace sf
