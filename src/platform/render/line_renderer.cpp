#include "platform/render/line_renderer.h"

#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace sf {


void LineRenderer::onCreate() {
    if (auto* rs = RenderSystem::of(world())) rs->add(this);
}
void LineRenderer::onDestroy() {
    if (auto* rs = RenderSystem::of(world())) rs->remove(this);
}

}  // namespace sf
