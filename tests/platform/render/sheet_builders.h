#pragma once
// Sprite sheets made in code for atlas and renderer tests.
#include <functional>
#include <ostream>
#include <string>

#include "platform/render/sprite_sheet.h"

namespace sf {

inline void PrintTo(const Rgba8& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

}  // namespace sf

namespace sf::testing_sheets {

// One animation "default" of `frames` frames; pixel(frame, x, y) gives each pixel.
inline SpriteSheet make(std::string name, int w, int h, int frames, const std::function<Rgba8(int, int, int)>& pixel,
                        Vec2 pivot = {0.5f, 0.5f}) {
    SpriteSheet s;
    s.name = std::move(name);
    s.width = w;
    s.height = h;
    s.pivot = pivot;
    SpriteAnim a{"default", 8, true, {}};
    for (int f = 0; f < frames; ++f) {
        SpriteFrame fr;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) fr.pixels.push_back(pixel(f, x, y));
        a.frames.push_back(std::move(fr));
    }
    s.anims.push_back(std::move(a));
    return s;
}

// Every pixel a different opaque colour: frame f, column x, row y.
inline Rgba8 distinct(int f, int x, int y) {
    return {static_cast<uint8_t>(20 + 50 * x), static_cast<uint8_t>(20 + 50 * y), static_cast<uint8_t>(30 + 60 * f),
            255};
}

}  // namespace sf::testing_sheets
