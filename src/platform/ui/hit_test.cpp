/*
 * Finds the graphic under a point, then the widget that answers for it. The walk carries each
 * entity's placement down from its canvas, so rects are worked out on the way and nothing is
 * cached. The first canvas with a graphic under the point ends the search, so a plain panel
 * without a widget still covers what lies beneath it.
 */
#include "platform/ui/hit_test.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/placement.h"
#include "platform/ui/pointer.h"

namespace sf {

static bool clips(const Entity& e) {
    const Mask* m = e.getComponent<Mask>();
    return m && m->enabled();
}

static Graphic* hitNode(Entity& e, const UiPlacement& at, Vec2 p) {
    UiRect r = at.screen();
    // Without a mask, children are tried even when the point is outside this rect, as they may
    // overhang it.
    if (!clips(e) || r.contains(p)) {
        const auto& kids = e.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Entity& ch = **it;
            // A nested canvas is tested on its own turn from the canvas list.
            if (!ch.activeInHierarchy() || startsCanvas(ch)) continue;
            if (Graphic* g = hitNode(ch, placeChild(at, ch), p)) return g;
        }
    }
    if (!r.contains(p)) return nullptr;
    const auto& comps = e.components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        auto* g = componentAs<Graphic>(it->get());
        if (g && g->raycastTarget && g->isActiveAndEnabled()) return g;
    }
    return nullptr;
}

// Climbs no further than the canvas root. If no enabled handler is found, the hit keeps its
// graphic but has a null widget.
static void findWidget(Entity* from, const Entity& root, UiHit& hit) {
    for (Entity* e = from; e; e = e == &root ? nullptr : e->parent()) {
        for (auto& c : e->components()) {
            auto* h = asPointerHandler(c.get());
            if (h && c->isActiveAndEnabled()) {
                hit.widget = c.get();
                hit.handler = h;
                return;
            }
        }
    }
}

UiHit raycast(const std::vector<Canvas*>& canvases, Vec2 point) {
    UiHit hit;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (!c->isActiveAndEnabled()) continue;  // a callback earlier this frame may have hidden it
        if (Graphic* g = hitNode(c->entity(), placeCanvas(*c), point)) {
            hit.graphic = g;
            hit.canvas = c;
            findWidget(&g->entity(), c->entity(), hit);
            return hit;
        }
    }
    return hit;
}

}  // namespace sf
