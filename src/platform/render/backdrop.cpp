#include "platform/render/backdrop.h"

#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace sf {


void Backdrop::setMaterialColor(const std::string& property, Color c) {
    if (property == "_TintColor" || property == "_Color") tint = c;
}

void Backdrop::onCreate() {
    if (auto* rs = RenderSystem::of(world())) rs->add(this);
}
void Backdrop::onDestroy() {
    if (auto* rs = RenderSystem::of(world())) rs->remove(this);
}

}  // namespace sf
