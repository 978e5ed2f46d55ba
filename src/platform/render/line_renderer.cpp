/*
 * Enters the line in its world's RenderSystem for as long as the component exists. The system
 * keeps a plain pointer, so onDestroy must undo onCreate; in a world without a system both do
 * nothing.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace sf {

void LineRenderer::describe(ClassBuilder<LineRenderer>& c) {
    c.field("points", &LineRenderer::points).field("width", &LineRenderer::width).field("color", &LineRenderer::color)
        .field("worldSpace", &LineRenderer::worldSpace).field("sortingOrder", &LineRenderer::sortingOrder)
        .field("additive", &LineRenderer::additive);
}

void LineRenderer::onCreate() {
    if (auto* rs = RenderSystem::of(world())) rs->add(this);
}
void LineRenderer::onDestroy() {
    if (auto* rs = RenderSystem::of(world())) rs->remove(this);
}

}  // namespace sf
