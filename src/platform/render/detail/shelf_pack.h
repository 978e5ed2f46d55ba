#pragma once
// Shelf packing of rectangles into a power-of-two-wide image (internal to render/).
#include <optional>
#include <vector>

#include "platform/render/atlas.h"

namespace sf::detail {

struct PackedLayout {
    int width = 0, height = 0;
    std::vector<AtlasRect> rects;  // same order as the input sizes
};

// Places w × h rectangles (rect.w/h of `sizes`) with `gap` empty pixels around and between them;
// nullopt when they do not fit in maxSide × maxSide.
std::optional<PackedLayout> shelfPack(const std::vector<AtlasRect>& sizes, int gap, int maxSide);

}  // namespace sf::detail
