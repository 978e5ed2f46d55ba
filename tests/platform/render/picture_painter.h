/*
 * Tests fill a screen-sized picture of packed 32-bit pixels, stored row after row, alter parts of
 * it, and the renderer calls `paint` to copy it out whole.
 */
#pragma once
// A canvas painter that copies a fixed picture, counting its paints.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"

namespace sf::testing_sheets {

struct PicturePainter final : CanvasPainter {
    explicit PicturePainter(uint32_t fill) : picture(size_t(Renderer::kLogicalWidth) * Renderer::kLogicalHeight, fill) {}
    // Half-open: x1 and y1 are not written, and nothing is clamped to the picture.
    void set(int x0, int y0, int x1, int y1, uint32_t argb) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) picture[size_t(y) * Renderer::kLogicalWidth + size_t(x)] = argb;
    }
    void paint(uint32_t* argb) override {
        std::copy(picture.begin(), picture.end(), argb);
        ++paints;
    }
    std::vector<uint32_t> picture;
    int paints = 0;
};

}  // namespace sf::testing_sheets
