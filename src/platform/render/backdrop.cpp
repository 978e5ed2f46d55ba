/*
 * Ties a backdrop to its world's render system: it joins on creation and leaves on destruction,
 * and does neither where the world has none.
 */
#include "platform/render/backdrop.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace sf {

void Backdrop::describe(ClassBuilder<Backdrop>& c) {
    c.field("texture", &Backdrop::texture).field("tint", &Backdrop::tint).field("textureOffset", &Backdrop::textureOffset)
        .field("tileSize", &Backdrop::tileSize).field("additive", &Backdrop::additive);
}

void Backdrop::setMaterialColor(const std::string& property, Color c) {
    // Both names set the same tint; any other property is ignored.
    if (property == "_TintColor" || property == "_Color") tint = c;
}

void Backdrop::onCreate() {
    if (auto* rs = RenderSystem::of(world())) rs->add(this);
}
void Backdrop::onDestroy() {
    if (auto* rs = RenderSystem::of(world())) rs->remove(this);
}

}  // namespace sf
