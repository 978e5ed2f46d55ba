/*
 * Turns anchors, pivot, offset and size into rectangles, and turns a screen point back into an
 * offset. layoutIn and pivotIn are plain arithmetic on a parent rect the caller supplies, while
 * the screen methods start from the placement placeOf gives for the entity.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/fields.h"
#include "platform/ui/canvas.h"
#include "platform/ui/placement.h"

namespace sf {

void RectTransform::describe(ClassBuilder<RectTransform>& b) {
    b.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

static Vec2 anchorPoint(const UiRect& p, Vec2 a) { return {p.x + a.x * p.w, p.y + a.y * p.h}; }

Vec2 RectTransform::pivotIn(const UiRect& parent) const {
    Vec2 lo = anchorPoint(parent, anchorMin), hi = anchorPoint(parent, anchorMax);
    // The pivot takes the same fraction of the anchors' span as of the rect. With anchors 0 and 1
    // in a parent 200 wide at x 0, pivot 0.5 and offset 10 give x 110.
    return {lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x, lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
}

UiRect RectTransform::layoutIn(const UiRect& parent) const {
    Vec2 lo = anchorPoint(parent, anchorMin), hi = anchorPoint(parent, anchorMax);
    // When the anchors coincide the span is zero and sizeDelta is the whole size; across a span, a
    // negative sizeDelta insets the rect.
    Vec2 size = hi - lo + sizeDelta;
    Vec2 p = pivotIn(parent);
    return {p.x - size.x * pivot.x, p.y - size.y * pivot.y, size.x, size.y};
}

UiRect RectTransform::rect() const {
    const Canvas* c = canvas();
    float s = c ? c->scale() : Canvas::scaleFor({1080, 1920});
    UiRect r = screenRect();
    return {r.x / s, r.y / s, r.w / s, r.h / s};
}

UiRect RectTransform::screenRect() const { return placeOf(entity()).screen(); }

void RectTransform::setScreenPosition(Vec2 p) {
    UiPlacement pl = placeOf(entity());
    const UiMap& m = pl.parentMap;
    if (m.scale.x == 0 || m.scale.y == 0) return;  // a collapsed parent has no inverse
    Vec2 now = m.apply(pl.local.min() + Vec2{pl.local.w * pivot.x, pl.local.h * pivot.y});
    // The gap is in screen pixels and the field in parent units: 30 pixels under a scale of 1.5
    // add 20.
    anchoredPosition += Vec2{(p.x - now.x) / m.scale.x, (p.y - now.y) / m.scale.y};
}

Canvas* RectTransform::canvas() const {
    for (Entity* e = &entity(); e; e = e->parent())
        if (startsCanvas(*e)) return e->getComponent<Canvas>();
    return nullptr;
}


}  // namespace sf
