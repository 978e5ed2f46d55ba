/*
 * Keeps the world's UiSystem informed of which canvases exist and turns that list into a frame's
 * draw order. Collecting first drops canvases that are disabled, inactive or being destroyed, then
 * sorts the rest in place. The sort compares sorting orders and walks parent links only on a tie.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/touch.h"
#include "platform/ui/ui_system.h"

namespace sf {

void Canvas::describe(ClassBuilder<Canvas>& b) {
    b.field("referenceResolution", &Canvas::referenceResolution)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("blocksGameTouches", &Canvas::blocksGameTouches);
}

// With the 540x960 screen, 1080x2400 gives min(0.5, 0.4) = 0.4, so the whole height fits and the
// width spans 1350 units. A zero or negative side gives 1 instead of a division by it.
float Canvas::scaleFor(Vec2 ref) {
    if (ref.x <= 0 || ref.y <= 0) return 1;
    return std::min(kLogicalScreen.x / ref.x, kLogicalScreen.y / ref.y);
}

// Looks at the component's own switch only, not at whether the entity is active.
bool startsCanvas(const Entity& e) {
    const Canvas* c = e.getComponent<Canvas>();
    return c && c->enabled();
}

void Canvas::onCreate() {
    if (auto* ui = world().service<UiSystem>()) ui->add(this);
}

void Canvas::onDestroy() {
    if (auto* ui = world().service<UiSystem>()) ui->remove(this);
}

static int depth(const Entity* e) {
    int d = 0;
    for (; e->parent(); e = e->parent()) ++d;
    return d;
}

// Whether `a` comes before `b` in a depth-first walk of the hierarchy (an ancestor first).
static bool treeBefore(const Entity* a, const Entity* b) {
    // The deeper side climbs first, so both then sit at the same depth and can climb in step.
    const int depthA = depth(a), depthB = depth(b);
    for (int d = depthA; d > depthB; --d) a = a->parent();
    for (int d = depthB; d > depthA; --d) b = b->parent();
    if (a == b) return depthA < depthB;  // one holds the other
    // Stops at two siblings, or at two root entities, whose parents are both null.
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return a->siblingIndex() < b->siblingIndex();
}

void collectCanvases(const std::vector<Canvas*>& known, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : known)
        if (c->enabled() && c->entity().activeInHierarchy() && !c->entity().isDestroying() && !c->isDestroying())
            out.push_back(c);
    // Insertion sort: canvases are few, and std::stable_sort would take a heap buffer every frame.
    // Equal orders keep tree order.
    auto lower = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return treeBefore(&a->entity(), &b->entity());
    };
    // Everything before `it` is already sorted. For orders 0, 2, 1 the last step finds the place
    // of 2 and rotates 1 in front of it.
    for (auto it = out.begin(); it != out.end(); ++it)
        std::rotate(std::upper_bound(out.begin(), it, *it, lower), it, it + 1);
}

void collectCanvases(const World& world, std::vector<Canvas*>& out) {
    // Cleared here too, so a world without a UiSystem yields an empty list and not the previous
    // contents.
    out.clear();
    if (auto* ui = world.service<UiSystem>()) collectCanvases(ui->canvases(), out);
}


}  // namespace sf
