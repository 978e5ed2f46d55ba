#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/touch.h"

namespace sf {

void Canvas::describe(ClassBuilder<Canvas>& b) {
    b.field("referenceResolution", &Canvas::referenceResolution)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("blocksGameTouches", &Canvas::blocksGameTouches);
}

float Canvas::scaleFor(Vec2 ref) {
    if (ref.x <= 0 || ref.y <= 0) return 1;
    return std::min(kLogicalScreen.x / ref.x, kLogicalScreen.y / ref.y);
}

bool startsCanvas(const Entity& e) {
    const Canvas* c = e.getComponent<Canvas>();
    return c && c->enabled();
}

static void visit(Entity* e, std::vector<Canvas*>& out) {
    if (!e->activeInHierarchy() || e->isDestroying()) return;
    if (startsCanvas(*e)) out.push_back(e->getComponent<Canvas>());
    for (Entity* ch : e->children()) visit(ch, out);
}

void collectCanvases(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (Entity* e : world.topLevel()) visit(e, out);
    // Stable insertion sort: canvases are few, and std::stable_sort would take a heap buffer every
    // frame. Equal orders keep tree order.
    auto lower = [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; };
    for (auto it = out.begin(); it != out.end(); ++it)
        std::rotate(std::upper_bound(out.begin(), it, *it, lower), it, it + 1);
}

SF_REGISTER(Canvas)

}  // namespace sf
