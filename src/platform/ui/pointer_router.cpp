/*
 * Ties each touch that lands on a widget to a capture, which remembers who got the press and who
 * has the drag until the touch ends. Each pass follows the existing captures, drops the finished
 * ones, then opens new ones for touches that began. Widgets are held by Ref and looked up again
 * before later calls, since a callback may hide or destroy them.
 */
#include "platform/ui/pointer_router.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/pointer.h"

namespace sf {

// A widget that died or was hidden since the press hears nothing more.
static PointerHandler* usable(const Ref<Component>& r) {
    Component* c = r.get();
    return c && c->isActiveAndEnabled() ? asPointerHandler(c) : nullptr;
}

// The pressed widget itself is looked at first, then its ancestors up to and including the nearest
// canvas.
static Component* afterThresholdAbove(Component& pressed) {
    for (Entity* e = &pressed.entity(); e; e = e->parent()) {
        for (auto& c : e->components()) {
            auto* h = asPointerHandler(c.get());
            if (h && c->isActiveAndEnabled() && h->dragKind() == DragKind::AfterThreshold) return c.get();
        }
        if (startsCanvas(*e)) break;
    }
    return nullptr;
}

void PointerRouter::begin(Input& input, const Touch& t, const std::vector<Canvas*>& canvases) {
    UiHit hit = raycast(canvases, t.position);
    if (!hit.graphic) return;
    // A graphic without a widget keeps the touch from the game too; only a handler that passes
    // touches, or the canvas setting, lets it through.
    if (hit.canvas->blocksGameTouches && !(hit.handler && hit.handler->passesTouches())) input.markOverUi(t.id);
    if (!hit.handler) return;
    Capture c{t.id, hit.widget, {}, t.position};
    PointerEvent e{t.id, t.position, t.position};
    bool fromPress = hit.handler->dragKind() == DragKind::FromPress;
    // Setting the drag now also keeps a scroll view above from taking it over later.
    if (fromPress) c.drag = hit.widget;
    captures_.push_back(c);
    hit.handler->pointerDown(e);
    if (fromPress) hit.handler->dragBegin(e);
}

void PointerRouter::follow(Capture& c, const Touch& t, const std::vector<Canvas*>& canvases) {
    PointerEvent e{t.id, t.position, c.pressPos};
    bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (t.phase == TouchPhase::Moved && c.drag.isNone()) {
        Vec2 d = t.position - c.pressPos;
        Component* pressed = c.press.get();
        if (pressed && d.length() >= kDragThreshold) {
            // With no taker the drag stays empty, and the search is repeated on the next move.
            if (Component* taker = afterThresholdAbove(*pressed)) {
                if (taker != pressed)
                    if (PointerHandler* h = usable(c.press)) h->pointerUp(e, false);
                // A scroll view that was itself pressed keeps the press, so it hears both dragEnd
                // and pointerUp.
                if (taker != pressed) c.press = nullptr;
                c.drag = taker;
                if (PointerHandler* h = usable(c.drag)) {
                    h->dragBegin(e);
                    h->dragMove(e);  // the travel so far counts
                }
            }
        }
    } else if (t.phase == TouchPhase::Moved) {
        if (PointerHandler* h = usable(c.drag)) h->dragMove(e);
    }
    if (!ending) return;
    c.done = true;
    // The drag ends before the press is released, and the raycast below sees whatever dragEnd
    // changed.
    if (PointerHandler* h = usable(c.drag)) h->dragEnd(e);
    if (PointerHandler* h = usable(c.press)) {
        // A cancelled touch is never over, so it can't count as a click.
        bool over = t.phase == TouchPhase::Ended && raycast(canvases, t.position).widget == c.press.get();
        h->pointerUp(e, over);
    }
}

void PointerRouter::route(Input& input, const std::vector<Canvas*>& canvases) {
    // Held touches first, so a touch that begins this frame is not followed in the same pass.
    for (Capture& c : captures_) {
        const Touch* t = input.findTouch(c.touchId);
        if (!t || t->phase == TouchPhase::Began) c.done = true;  // gone, or its id already reused
        else follow(c, *t, canvases);
    }
    std::erase_if(captures_, [](const Capture& c) { return c.done; });
    for (int i = 0; i < input.touchCount(); ++i)
        if (input.touch(i).phase == TouchPhase::Began) begin(input, input.touch(i), canvases);
}

}  // namespace sf
