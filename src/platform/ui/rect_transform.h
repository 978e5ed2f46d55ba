#pragma once
// An anchored rectangle inside its parent's rectangle. The anchors pick a point or a span of the
// parent (0..1 on each axis); sizeDelta is the size beyond the anchors' span; anchoredPosition
// places the pivot relative to the anchors' reference point. Units are the canvas's reference
// pixels, y up. The entity's local scale (x, y) scales the rect and everything under it about its
// pivot; the entity's position and rotation play no part in UI placement.
//
// Rects are computed when asked, from the fields as they are now, so they are never stale.
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/ui/ui_rect.h"

namespace sf {

class Canvas;

class RectTransform : public Component {
    SF_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    static void describe(ClassBuilder<RectTransform>& b);

    // Within a parent rect given in the same units.
    UiRect layoutIn(const UiRect& parent) const;
    Vec2 pivotIn(const UiRect& parent) const;

    UiRect rect() const;        // as drawn, in its canvas's reference units, y up from its bottom-left
    UiRect screenRect() const;  // as drawn, in logical screen pixels, y up from the bottom-left
    // Moves anchoredPosition so the pivot lands on a screen point (logical pixels, y up).
    void setScreenPosition(Vec2 p);
    Canvas* canvas() const;  // the canvas it is drawn on, if any
};

}  // namespace sf
