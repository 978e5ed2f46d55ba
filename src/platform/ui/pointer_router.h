#pragma once
// Hands touches to widgets. A touch that begins on a graphic is kept from the game (marked over
// UI) unless its canvas lets touches through or its widget passes them; the widget gets the press.
// A FromPress widget drags from the start; otherwise, once the touch has moved kDragThreshold
// pixels, the nearest AfterThreshold widget at or above the pressed one takes the drag and the
// press is cancelled. The release goes back to whoever holds the touch.
#include <vector>

#include "platform/core/object.h"
#include "platform/input/input.h"

namespace sf {

class Canvas;
class Component;

class PointerRouter {
public:
    static constexpr float kDragThreshold = 10;  // logical pixels

    PointerRouter() { captures_.reserve(10); }  // a hand's touches: a press allocates nothing

    // canvases in draw order (collectCanvases).
    void route(Input& input, const std::vector<Canvas*>& canvases);
    size_t heldTouches() const { return captures_.size(); }

private:
    struct Capture {
        int touchId;
        Ref<Component> press;  // gets pointerUp; none once a drag took over
        Ref<Component> drag;   // gets the drag calls
        Vec2 pressPos;
        bool done = false;
    };
    void begin(Input& input, const Touch& t, const std::vector<Canvas*>& canvases);
    void follow(Capture& c, const Touch& t, const std::vector<Canvas*>& canvases);
    std::vector<Capture> captures_;
};

}  // namespace sf
