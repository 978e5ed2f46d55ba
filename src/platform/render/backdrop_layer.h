#pragma once
// One backdrop layer as it shows on screen, in logical pixels: everything its picture depends on.
#include <cmath>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/render/renderer.h"

namespace sf {

struct BackdropLayer {
    FrameId frame = 0;
    Color tint;
    bool additive = false;
    std::vector<float> xs, ys;  // tile column edges left to right, row edges bottom to top
    bool looksAlike(const BackdropLayer& o) const { return frame == o.frame && tint == o.tint && additive == o.additive; }
    bool operator==(const BackdropLayer& o) const { return looksAlike(o) && xs == o.xs && ys == o.ys; }
};

// Each piece of the layer's tiles that shows on screen: the piece of the frame (of `parts`, the
// frame's covered parts, frame pixels) and the screen rectangle it goes to. Only covered parts are
// drawn: a see-through pixel adds nothing in either blend, and a star field is nearly all
// see-through, so this spares a full-screen pass per layer.
template <class Fn>
void forEachPiece(const AtlasRect& frame, const BackdropLayer& layer, const std::vector<AtlasRect>& parts, Fn&& fn) {
    for (size_t j = 0; j + 1 < layer.ys.size(); ++j)
        for (size_t i = 0; i + 1 < layer.xs.size(); ++i) {
            float l = layer.xs[i], r = layer.xs[i + 1], t = layer.ys[j + 1], bt = layer.ys[j];
            if (r <= 0 || l >= Renderer::kLogicalWidth || bt <= 0 || t >= Renderer::kLogicalHeight) continue;
            float sx = (r - l) / float(frame.w), sy = (bt - t) / float(frame.h);
            for (const AtlasRect& p : parts) {
                // Whole-pixel edges, where sampling the whole tile would change texel: pieces
                // meet without gaps or doubled alpha.
                float x0 = std::round(l + sx * float(p.x)), x1 = std::round(l + sx * float(p.x + p.w));
                float y0 = std::round(t + sy * float(p.y)), y1 = std::round(t + sy * float(p.y + p.h));
                ScreenRect dst{x0, y0, x1 - x0, y1 - y0};
                if (dst.x >= Renderer::kLogicalWidth || dst.y >= Renderer::kLogicalHeight || dst.x + dst.w <= 0 ||
                    dst.y + dst.h <= 0)
                    continue;
                fn(p, dst);
            }
        }
}

}  // namespace sf
