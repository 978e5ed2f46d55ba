/*
 * Moves the content by changing its anchoredPosition.y, from a drag or from reveal, and then lets
 * clampContent have the last word. Distances are measured in screen pixels and divided by the
 * content's parent scale before they are stored. Registering with the UiSystem gets clampContent
 * run at each layout too.
 */
#include "platform/ui/scroll_view.h"

#include "platform/core/fields.h"
#include "platform/ui/placement.h"
#include "platform/ui/ui_system.h"

namespace sf {

void ScrollView::describe(ClassBuilder<ScrollView>& b) {
    b.field("content", &ScrollView::content).field("viewport", &ScrollView::viewport);
}

void ScrollView::clampContent() {
    RectTransform* c = content.get();
    RectTransform* v = viewport.isNone() ? getComponent<RectTransform>() : viewport.get();
    if (!c || !v) return;
    UiPlacement cp = placeOf(c->entity());
    UiRect cr = cp.screen(), vr = v->screenRect();
    float dy = 0;
    // Short content is caught first, so it is pinned to the top even when its bottom is also out
    // of range. A content top at 900 under a viewport top at 1000 gives dy 100.
    if (cr.h <= vr.h || cr.max().y < vr.max().y) dy = vr.max().y - cr.max().y;
    else if (cr.y > vr.y) dy = vr.y - cr.y;
    if (dy != 0 && cp.parentMap.scale.y != 0) c->anchoredPosition.y += dy / cp.parentMap.scale.y;
}

void ScrollView::reveal(const UiRect& r) {
    RectTransform* c = content.get();
    RectTransform* v = viewport.isNone() ? getComponent<RectTransform>() : viewport.get();
    if (!c || !v) return;
    const UiRect vr = v->screenRect();
    float dy = 0;
    // The top is tested first, so a rect that sticks out at both ends is aligned by its top.
    if (r.max().y > vr.max().y) dy = vr.max().y - r.max().y;
    else if (r.y < vr.y) dy = vr.y - r.y;
    const float scale = placeOf(c->entity()).parentMap.scale.y;
    if (dy == 0 || scale == 0) return;
    c->anchoredPosition.y += dy / scale;
    clampContent();
}

void ScrollView::dragBegin(const PointerEvent& e) {
    if (RectTransform* c = content.get()) startY_ = c->anchoredPosition.y;
    startPointerY_ = e.pressPosition.y;  // the content stays under the finger from the press on
}

void ScrollView::dragMove(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c) return;
    float scale = placeOf(c->entity()).parentMap.scale.y;
    if (scale == 0) return;
    // Worked out from the drag's start, not added step by step, so what clamping cuts off does not
    // build up as an error.
    c->anchoredPosition.y = startY_ + (e.position.y - startPointerY_) / scale;
    clampContent();
}

void ScrollView::onCreate() {
    if (auto* ui = world().service<UiSystem>()) ui->addLayout(this);
}

void ScrollView::onDestroy() {
    if (auto* ui = world().service<UiSystem>()) ui->removeLayout(this);
}


}  // namespace sf
