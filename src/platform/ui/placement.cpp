#include "platform/ui/placement.h"

#include "platform/input/touch.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace sf {

UiPlacement placeScreen(Vec2 referenceResolution) {
    UiPlacement p;
    float scale = Canvas::scaleFor(referenceResolution);
    p.local = {0, 0, kLogicalScreen.x / scale, kLogicalScreen.y / scale};
    p.parentMap = p.map = {{0, 0}, {scale, scale}};
    return p;
}

UiPlacement placeCanvas(const Canvas& c) { return placeScreen(c.referenceResolution); }

UiPlacement placeChild(const UiPlacement& parent, const Entity& child) {
    UiPlacement p;
    p.parentMap = parent.map;
    const RectTransform* rt = child.getComponent<RectTransform>();
    p.local = rt ? rt->layoutIn(parent.local) : parent.local;
    Vec2 pivot = rt ? rt->pivotIn(parent.local) : p.local.center();
    Vec3 s3 = child.localScale();
    Vec2 s{s3.x, s3.y};
    // Scaling about the pivot P is q -> s*q + (1 - s)*P, composed under the parent's map.
    const UiMap& m = parent.map;
    p.map.scale = {m.scale.x * s.x, m.scale.y * s.y};
    p.map.offset = {m.offset.x + m.scale.x * (1 - s.x) * pivot.x, m.offset.y + m.scale.y * (1 - s.y) * pivot.y};
    return p;
}

UiPlacement placeOf(const Entity& e) {
    // Recursion rather than a list of ancestors: asked every frame, it should not allocate.
    if (startsCanvas(e)) return placeCanvas(*e.getComponent<Canvas>());
    return placeChild(e.parent() ? placeOf(*e.parent()) : placeScreen({1080, 1920}), e);
}

}  // namespace sf
