#pragma once
// A vertically scrolled list: dragging moves the content rect up and down inside the viewport,
// and the content is kept in range (its top never below the viewport's top, its bottom never
// above the viewport's bottom; a short content sits at the top). Clip the viewport with a Mask.
// The range is enforced every frame, so code and tweens can move the content freely; it settles
// into range before it is drawn.
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace sf {

class ScrollView : public Component, public PointerHandler {
    SF_COMPONENT(ScrollView)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this entity's rect
    static void describe(ClassBuilder<ScrollView>& b);

    void clampContent();
    // Scrolls the least distance that brings a screen rect (inside the content) into the viewport.
    void reveal(const UiRect& screenRect);
    void onCreate() override;  // known to the UiSystem until destroyed
    void onDestroy() override;

    DragKind dragKind() const override { return DragKind::AfterThreshold; }
    void dragBegin(const PointerEvent& e) override;
    void dragMove(const PointerEvent& e) override;

private:
    float startY_ = 0, startPointerY_ = 0;
};

}  // namespace sf
