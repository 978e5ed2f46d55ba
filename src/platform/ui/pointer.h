#pragma once
// What a widget implements to take touches. The router gives the press to the widget nearest
// above the topmost graphic hit, and a drag to whichever widget takes it (see DragKind).
#include "platform/core/entity.h"
#include "platform/math/math.h"

namespace sf {

struct PointerEvent {
    int touchId = 0;
    Vec2 position;       // logical screen pixels, y up
    Vec2 pressPosition;  // where the touch began
};

enum class DragKind {
    None,            // presses and releases only (a button)
    FromPress,       // drags from the moment of the press (a slider, a joystick)
    AfterThreshold,  // takes over a touch once it has travelled a little, even from a widget
                     // below it, whose press is then cancelled (a scroll view)
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual DragKind dragKind() const { return DragKind::None; }
    // The touch still reaches the game (Touch::overUi stays false).
    virtual bool passesTouches() const { return false; }
    virtual void pointerDown(const PointerEvent&) {}
    // over: released on this widget (a click), not released elsewhere or cancelled.
    virtual void pointerUp(const PointerEvent&, bool /*over*/) {}
    virtual void dragBegin(const PointerEvent&) {}
    virtual void dragMove(const PointerEvent&) {}
    virtual void dragEnd(const PointerEvent&) {}
};

// The component's pointer side, if it has one.
inline PointerHandler* asPointerHandler(Component* c) { return componentAs<PointerHandler>(c); }

}  // namespace sf
