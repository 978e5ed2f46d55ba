#pragma once
// The root of a UI tree. Its layout is authored at a reference resolution (1080x1920) and scaled
// to fit the logical screen: scale = min(screen w / ref w, screen h / ref h); the canvas then
// spans the whole screen in reference units. A canvas inside another canvas's tree is a root of
// its own (full screen, own sorting order); the outer one skips that subtree.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace sf {

class Canvas : public Component {
    SF_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1080, 1920};
    int sortingOrder = 0;            // higher draws later and is touched first
    bool blocksGameTouches = true;   // a touch on one of its graphics is kept from the game
    static void describe(ClassBuilder<Canvas>& b);

    float scale() const { return scaleFor(referenceResolution); }  // logical pixels per reference unit
    static float scaleFor(Vec2 referenceResolution);

    // Known to the world's UiSystem from creation to destruction, so no frame searches for it.
    void onCreate() override;
    void onDestroy() override;
};

// Whether a child entity starts a canvas of its own (and so is not part of its parent's tree).
bool startsCanvas(const Entity& e);

// The active, enabled canvases of the world's UiSystem in draw order: by sorting order, then
// hierarchy order.
void collectCanvases(const World& world, std::vector<Canvas*>& out);
// The same, chosen from the given canvases.
void collectCanvases(const std::vector<Canvas*>& known, std::vector<Canvas*>& out);

}  // namespace sf
