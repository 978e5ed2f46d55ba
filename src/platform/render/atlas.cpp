// Builds the atlas image from sprite sheets and answers frame look-ups by name.
#include "platform/render/atlas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/render/detail/builtin_sprites.h"
#include "platform/render/detail/shelf_pack.h"

namespace sf {
namespace {

constexpr int kGutter = 1;
constexpr std::string_view kReservedPrefix = "builtin/";

// Sheets can be made in code as well as parsed, so check what the packer and look-ups rely on.
void validate(const SpriteSheet& s) {
    if (s.name.empty()) throw SpriteError("sprite sheet without a name");
    // Bounded before the pixel count is taken below, so width times height cannot overflow: at
    // most 2048 x 2048 = 4194304.
    if (s.width < 1 || s.height < 1 || s.width > Atlas::kMaxSide || s.height > Atlas::kMaxSide)
        throw SpriteError(fmt::format("sprite '{}': size {}x{} is out of range", s.name, s.width, s.height));
    // Written as "not greater than zero" so that NaN fails too; isfinite then rejects infinity.
    // worldSize divides by this value.
    if (!(s.ppu > 0) || !std::isfinite(s.ppu))
        throw SpriteError(fmt::format("sprite '{}': ppu must be positive", s.name));
    // findAnim takes the front animation of a sprite without looking, so an empty list must not
    // get in.
    if (s.anims.empty()) throw SpriteError(fmt::format("sprite '{}' has no animations", s.name));
    const size_t count = static_cast<size_t>(s.width) * s.height;
    for (const auto& a : s.anims) {
        if (a.frames.empty())
            throw SpriteError(fmt::format("sprite '{}': animation '{}' has no frames", s.name, a.name));
        for (const auto& f : a.frames)
            if (f.pixels.size() != count)
                throw SpriteError(fmt::format("sprite '{}': animation '{}' has a frame of {} pixels, expected {}",
                                              s.name, a.name, f.pixels.size(), count));
    }
}

}  // namespace

Atlas Atlas::build(const std::vector<SpriteSheet>& sheets) {
    // Must live until the pixels are copied: all and sources hold pointers into it, as they do
    // into the caller's sheets.
    const std::vector<SpriteSheet> builtins = detail::builtinSheets();
    std::vector<const SpriteSheet*> all;
    for (const auto& b : builtins) all.push_back(&b);
    for (const auto& s : sheets) {
        if (s.name.starts_with(kReservedPrefix))
            throw SpriteError(fmt::format("sprite '{}': names under '{}' are reserved", s.name, kReservedPrefix));
        all.push_back(&s);
    }

    Atlas atlas;
    std::vector<AtlasRect> sizes;
    // Runs in step with sizes and the atlas's frames_: index i in each is the same frame, and i is
    // its FrameId.
    std::vector<const SpriteFrame*> sources;
    for (const SpriteSheet* s : all) {
        validate(*s);
        // emplace would silently keep the first sheet while the second's frames were already
        // added, so repeats are refused here.
        if (atlas.sprites_.contains(s->name)) throw SpriteError(fmt::format("duplicate sprite '{}'", s->name));
        std::vector<AtlasAnim> anims;
        for (const auto& a : s->anims) {
            AtlasAnim anim;
            anim.name = a.name;
            anim.fps = a.fps;
            anim.loop = a.loop;
            // A name with a colon is never found (findAnim splits at the first), so never named.
            if (s->name.find(':') == std::string::npos) {
                anim.ref = s->name + ":" + a.name;
                // Taken before this animation is pushed, so it is true just for the sprite's
                // first.
                anim.first = anims.empty();
            }
            for (const auto& f : a.frames) {
                anim.frames.push_back(static_cast<FrameId>(atlas.frames_.size()));
                // Only the size is known yet; the packed position replaces this rect once the
                // layout is made.
                atlas.frames_.push_back({{0, 0, s->width, s->height}, s->pivot, s->ppu});
                sizes.push_back({0, 0, s->width, s->height});
                sources.push_back(&f);
            }
            anims.push_back(std::move(anim));
        }
        atlas.sprites_.emplace(s->name, std::move(anims));
    }

    auto layout = detail::shelfPack(sizes, kGutter, kMaxSide);
    if (!layout)
        throw SpriteError(
            fmt::format("{} sprite frames do not fit in one {}x{} atlas", sizes.size(), kMaxSide, kMaxSide));
    atlas.width_ = layout->width;
    atlas.height_ = layout->height;
    atlas.pixels_.assign(static_cast<size_t>(atlas.width_) * atlas.height_, Rgba8{});
    // Copies row by row, since a frame's rows lie a full atlas width apart. In an atlas 256 wide,
    // row 2 of a frame at x 10, y 3 starts at (3 + 2) * 256 + 10 = 1290.
    for (size_t i = 0; i < sources.size(); ++i) {
        const AtlasRect& r = layout->rects[i];
        atlas.frames_[i].rect = r;
        for (int y = 0; y < r.h; ++y)
            std::copy_n(sources[i]->pixels.begin() + static_cast<ptrdiff_t>(y) * r.w, r.w,
                        atlas.pixels_.begin() + static_cast<ptrdiff_t>(r.y + y) * atlas.width_ + r.x);
    }
    // Dereferenced unchecked, so the built-in sheets must go on holding both names.
    atlas.white_ = *atlas.findFrame(kWhite);
    atlas.dot_ = *atlas.findFrame(kDot);
    return atlas;
}

std::vector<std::string> Atlas::animRefs() const {
    std::vector<std::string> out;
    for (const auto& [name, anims] : sprites_)
        for (const AtlasAnim& a : anims) out.push_back(name + ":" + a.name);
    return out;
}

// Without a colon, substr's npos length takes the whole text as the sprite name. With one,
// "ship:idle:2" looks for the animation "idle:2" of "ship"; the first of equal names wins.
const AtlasAnim* Atlas::findAnim(std::string_view ref) const {
    const size_t colon = ref.find(':');
    auto it = sprites_.find(ref.substr(0, colon));
    if (it == sprites_.end()) return nullptr;
    if (colon == std::string_view::npos) return &it->second.front();
    const std::string_view name = ref.substr(colon + 1);
    for (const auto& a : it->second)
        if (a.name == name) return &a;
    return nullptr;
}

std::optional<FrameId> Atlas::findFrame(std::string_view ref, size_t index) const {
    const AtlasAnim* a = findAnim(ref);
    if (!a || index >= a->frames.size()) return std::nullopt;
    return a->frames[index];
}

}  // namespace sf
