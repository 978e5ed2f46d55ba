#pragma once
// The background colour and the backdrop's still layers as one picture, painted into the
// renderer's canvas on whichever thread the renderer paints it.
#include <cstdint>
#include <vector>

#include "platform/render/backdrop_layer.h"

namespace sf {

class BackdropCanvas final : public CanvasPainter {
public:
    explicit BackdropCanvas(const Atlas& atlas) : atlas_(atlas) {}
    // What the next paint draws: layers[0, n) farthest first over the background, each with its
    // frame's covered parts (which must outlive the paint). Not while a paint is under way.
    void set(Color background, const BackdropLayer* layers, const std::vector<AtlasRect>* const* parts, size_t n);
    void forget() { held_ = false; }  // the renderer did not take the picture
    // Whether the picture set last is this one.
    bool holds(Color background, const BackdropLayer* layers, size_t n) const;
    void paint(uint32_t* argb) override;

private:
    void compose(uint32_t* out, const BackdropLayer& layer, const std::vector<AtlasRect>& parts);
    const Atlas& atlas_;
    Color background_;
    std::vector<BackdropLayer> layers_;
    std::vector<const std::vector<AtlasRect>*> parts_;
    size_t count_ = 0;
    bool held_ = false;
    std::vector<uint32_t> tinted_;  // a layer's frame as compose blends it
};

}  // namespace sf
