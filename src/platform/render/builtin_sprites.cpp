// Generated frames: a white square (solid rectangles and lines sample its centre texel) and a
// soft white dot for particles and glows.
#include "platform/render/detail/builtin_sprites.h"

#include <algorithm>
#include <cmath>

#include "platform/render/atlas.h"

namespace sf::detail {
namespace {

constexpr int kWhiteSide = 4;
constexpr int kDotSide = 16;

// Wraps the pixels as a sheet with one "default" animation of one frame. The pixels must number
// side * side, in rows, since only the side is recorded beside them.
SpriteSheet singleFrame(std::string_view name, int side, std::vector<Rgba8> pixels) {
    SpriteSheet s;
    s.name = std::string(name);
    s.width = s.height = side;
    s.anims.push_back({"default", 8, true, {SpriteFrame{std::move(pixels)}}});
    return s;
}

std::vector<Rgba8> dotPixels() {
    std::vector<Rgba8> px(kDotSide * kDotSide);
    const float r = kDotSide * 0.5f;
    for (int y = 0; y < kDotSide; ++y)
        for (int x = 0; x < kDotSide; ++x) {
            // Measured from the pixel's centre in units of the radius, so the dot is symmetric:
            // pixel (7, 7) gives about 0.09, and corner (0, 0) about 1.33, which the clamp turns
            // into zero alpha.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Squaring fades the rim more softly than a straight ramp: a = 0.5 gives alpha 64, not
            // 128.
            px[y * kDotSide + x] = {255, 255, 255, static_cast<uint8_t>(std::lround(a * a * 255))};
        }
    return px;
}

}  // namespace

std::vector<SpriteSheet> builtinSheets() {
    std::vector<SpriteSheet> out;
    out.push_back(
        singleFrame(Atlas::kWhite, kWhiteSide, std::vector<Rgba8>(kWhiteSide * kWhiteSide, Rgba8{255, 255, 255, 255})));
    out.push_back(singleFrame(Atlas::kDot, kDotSide, dotPixels()));
    return out;
}

}  // namespace sf::detail
