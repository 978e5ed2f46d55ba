/*
 * Places the active children one below another by rewriting their anchors, pivots and offsets, and
 * can then size its own rect to the stack.
 */
#include "platform/ui/vertical_layout.h"

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace sf {

void VerticalLayout::describe(ClassBuilder<VerticalLayout>& b) {
    b.field("spacing", &VerticalLayout::spacing)
        .field("paddingLeft", &VerticalLayout::paddingLeft)
        .field("paddingRight", &VerticalLayout::paddingRight)
        .field("paddingTop", &VerticalLayout::paddingTop)
        .field("paddingBottom", &VerticalLayout::paddingBottom)
        .field("fitHeight", &VerticalLayout::fitHeight);
}

void VerticalLayout::apply() {
    // The distance down from the top edge. With paddingTop 10, spacing 5 and heights 40 and 30,
    // the children sit at -10 and -55 and y ends at 85.
    float y = paddingTop;
    bool any = false;
    for (Entity* ch : entity().children()) {
        RectTransform* rt = ch->activeSelf() ? ch->getComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        // Spacing goes between placed children only, so a skipped child leaves no gap.
        if (any) y += spacing;
        any = true;
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        // Paddings of 30 left and 10 right shift the centre by 10 and take 40 off the width, which
        // leaves exactly those margins.
        rt->anchoredPosition = {(paddingLeft - paddingRight) / 2, -y};
        rt->sizeDelta.x = -(paddingLeft + paddingRight);
        y += rt->sizeDelta.y;
    }
    if (fitHeight)
        if (RectTransform* own = getComponent<RectTransform>()) own->sizeDelta.y = y + paddingBottom;
}

void VerticalLayout::onCreate() {
    if (auto* ui = world().service<UiSystem>()) ui->addLayout(this);
}

void VerticalLayout::onDestroy() {
    if (auto* ui = world().service<UiSystem>()) ui->removeLayout(this);
}


}  // namespace sf
