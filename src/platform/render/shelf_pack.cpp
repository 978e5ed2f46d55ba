// Shelf packing: tallest first, left to right, a new shelf when a row is full. Sprite frames are
// few and small, so trying each power-of-two width is cheap and keeps the atlas near square.
#include "platform/render/detail/shelf_pack.h"

#include <algorithm>
#include <numeric>

namespace sf::detail {
namespace {

PackedLayout packAtWidth(const std::vector<AtlasRect>& sizes, const std::vector<size_t>& order, int width, int gap) {
    PackedLayout out{width, 0, std::vector<AtlasRect>(sizes.size())};
    int x = gap, y = gap, shelf = 0;
    for (size_t i : order) {
        const AtlasRect& s = sizes[i];
        if (x + s.w + gap > width) {
            y += shelf + gap;
            x = gap;
            shelf = 0;
        }
        out.rects[i] = {x, y, s.w, s.h};
        x += s.w + gap;
        shelf = std::max(shelf, s.h);
    }
    out.height = y + shelf + gap;
    return out;
}

}  // namespace

std::optional<PackedLayout> shelfPack(const std::vector<AtlasRect>& sizes, int gap, int maxSide) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sizes[a].h != sizes[b].h ? sizes[a].h > sizes[b].h : sizes[a].w > sizes[b].w;
    });
    int widest = 0;
    for (const auto& s : sizes) widest = std::max(widest, s.w + 2 * gap);
    if (widest > maxSide) return std::nullopt;

    for (int width = std::min(64, maxSide);; width = std::min(width * 2, maxSide)) {
        if (width >= widest) {
            PackedLayout layout = packAtWidth(sizes, order, width, gap);
            if (layout.height <= width) return layout;
        }
        if (width == maxSide) return std::nullopt;
    }
}

}  // namespace sf::detail
