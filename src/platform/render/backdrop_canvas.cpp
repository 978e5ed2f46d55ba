#include "platform/render/backdrop_canvas.h"

#include <algorithm>
#include <cmath>

namespace sf {
namespace {

uint32_t byte(float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
uint32_t argb(Color c) { return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b); }

// n pixels under one tinted, alpha-multiplied colour c. Blending works on two channels at once
// (red and blue, green and alpha); (x + 1 + (x >> 8)) >> 8 is x / 255 for every product here.
void blendRun(uint32_t* out, int n, uint32_t c, bool additive) {
    if (additive) {
        const uint32_t r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        for (int i = 0; i < n; ++i) {
            const uint32_t d = out[i];
            out[i] = (d & 0xff000000u) | std::min(255u, (d >> 16 & 255) + r) << 16 |
                     std::min(255u, (d >> 8 & 255) + g) << 8 | std::min(255u, (d & 255) + b);
        }
        return;
    }
    const uint32_t keep = 255 - (c >> 24);
    for (int i = 0; i < n; ++i) {
        const uint32_t d = out[i];
        uint32_t rb = (d & 0x00ff00ffu) * keep, ga = (d >> 8 & 0x00ff00ffu) * keep;
        rb = (rb + 0x00010001u + (rb >> 8 & 0x00ff00ffu)) >> 8 & 0x00ff00ffu;
        ga = (ga + 0x00010001u + (ga >> 8 & 0x00ff00ffu)) >> 8 & 0x00ff00ffu;
        out[i] = c + (rb | ga << 8);
    }
}

}  // namespace

void BackdropCanvas::set(Color background, const BackdropLayer* layers, const std::vector<AtlasRect>* const* parts,
                         size_t n) {
    background_ = background;
    // Element by element: the layers' edge lists keep their room from one picture to the next.
    if (layers_.size() < n) layers_.resize(n);
    std::copy(layers, layers + n, layers_.begin());
    parts_.assign(parts, parts + n);
    count_ = n;
    held_ = true;
}

bool BackdropCanvas::holds(Color background, const BackdropLayer* layers, size_t n) const {
    return held_ && n == count_ && background == background_ && std::equal(layers, layers + n, layers_.begin());
}

void BackdropCanvas::paint(uint32_t* argbOut) {
    std::fill_n(argbOut, size_t(Renderer::kLogicalWidth) * Renderer::kLogicalHeight, argb(background_));
    for (size_t i = 0; i < count_; ++i) compose(argbOut, layers_[i], *parts_[i]);
}

// The renderer's own sums (tint, then straight alpha; additive light capped), on the nearest
// texel, written here because a stretched, tinted, blended tile costs the software renderer
// several nanoseconds a pixel and this loop a fraction of it, skipping see-through texels.
void BackdropCanvas::compose(uint32_t* canvas, const BackdropLayer& layer, const std::vector<AtlasRect>& parts) {
    const AtlasRect& f = atlas_.frame(layer.frame).rect;
    // The frame's texels tinted and multiplied by their alpha once, not at every pixel they cover.
    const uint32_t mr = byte(layer.tint.r), mg = byte(layer.tint.g), mb = byte(layer.tint.b), ma = byte(layer.tint.a);
    tinted_.resize(size_t(f.w) * size_t(f.h));
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            const Rgba8 t = atlas_.pixels()[size_t(f.y + y) * size_t(atlas_.width()) + size_t(f.x + x)];
            const uint32_t a = t.a * ma / 255;
            uint32_t r = t.r * mr / 255, g = t.g * mg / 255, b = t.b * mb / 255;
            if (a < 255) {
                r = r * a / 255;
                g = g * a / 255;
                b = b * a / 255;
            }
            tinted_[size_t(y) * size_t(f.w) + size_t(x)] = a == 0 ? 0 : a << 24 | r << 16 | g << 8 | b;
        }
    constexpr int W = Renderer::kLogicalWidth, H = Renderer::kLogicalHeight;
    forEachPiece(f, layer, parts, [&](const AtlasRect& p, const ScreenRect& dst) {
        const int x0 = int(dst.x), y0 = int(dst.y), w = int(dst.w), h = int(dst.h);
        if (w <= 0 || h <= 0) return;  // a piece rounded away
        // The texel under each pixel's middle, stepped in 16.16 fixed point.
        const uint32_t stepX = std::max(1u, (uint32_t(p.w) << 16) / uint32_t(w));
        const uint32_t stepY = std::max(1u, (uint32_t(p.h) << 16) / uint32_t(h));
        const int xa = std::max(x0, 0), xb = std::min(x0 + w, W);
        for (int y = std::max(y0, 0); y < std::min(y0 + h, H); ++y) {
            const uint32_t ty = (uint32_t(y - y0) * stepY + stepY / 2) >> 16;
            const uint32_t* row = tinted_.data() + (size_t(p.y) + ty) * size_t(f.w) + size_t(p.x);
            uint32_t* out = canvas + size_t(y) * W;
            uint32_t pos = uint32_t(xa - x0) * stepX + stepX / 2;
            // A texel at a time: the run of pixels it covers, skipped whole where it is clear.
            for (int x = xa; x < xb;) {
                const uint32_t t = pos >> 16, c = row[t];
                const int n = std::min(int((((t + 1) << 16) - pos + stepX - 1) / stepX), xb - x);
                if (c != 0) blendRun(out + x, n, c, layer.additive);
                x += n;
                pos += uint32_t(n) * stepX;
            }
        }
    });
}

}  // namespace sf
