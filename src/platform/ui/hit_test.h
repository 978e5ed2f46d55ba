#pragma once
// Which graphic a screen point lands on: canvases from the last drawn back, and in each the last
// drawn first (later siblings, then children over their parent). Masks cut off what they clip.
#include <vector>

#include "platform/math/math.h"

namespace sf {

class Canvas;
class Component;
class Graphic;
class PointerHandler;

struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Component* widget = nullptr;    // the nearest enabled widget at or above the graphic
    PointerHandler* handler = nullptr;  // the same object as a pointer handler
};

// canvases in draw order (collectCanvases); point in logical screen pixels, y up.
UiHit raycast(const std::vector<Canvas*>& canvases, Vec2 point);

}  // namespace sf
