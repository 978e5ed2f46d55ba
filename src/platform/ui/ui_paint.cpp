/*
 * Walks a canvas's entities depth first, deriving each child's placement from its parent's.
 */
#include "platform/ui/ui_paint.h"

#include "platform/input/touch.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/placement.h"

namespace sf {

static void paintNode(const Entity& e, const UiPlacement& at, UiPainter& painter) {
    for (auto& c : e.components()) {
        auto* g = componentAs<const Graphic>(c.get());
        if (g && g->isActiveAndEnabled()) g->paint(painter, at);
    }
    const Mask* m = e.getComponent<Mask>();
    bool clip = m && m->enabled();
    // Pushed after the entity's own graphics, so the mask clips its descendants and not itself.
    if (clip) painter.pushClip(topDown(at.screen(), kLogicalScreen.y));
    // A nested canvas starts its own tree, so it is not drawn as part of this one.
    for (const Entity* ch : e.children())
        if (ch->activeInHierarchy() && !startsCanvas(*ch)) paintNode(*ch, placeChild(at, *ch), painter);
    if (clip) painter.popClip();
}

void paintCanvas(const Canvas& canvas, UiPainter& painter) { paintNode(canvas.entity(), placeCanvas(canvas), painter); }

}  // namespace sf
