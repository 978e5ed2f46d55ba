/*
 * Fills a grid with one entity per atlas animation that passes the name filters, once its
 * component starts. Cells run left to right, then downwards, centred horizontally on the owner.
 */
#include "platform/render/sprite_gallery.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

namespace sf {

void SpriteGallery::describe(ClassBuilder<SpriteGallery>& c) {
    c.field("prefix", &SpriteGallery::prefix).field("exclude", &SpriteGallery::exclude)
        .field("columns", &SpriteGallery::columns).field("cell", &SpriteGallery::cell);
}

void SpriteGallery::onStart() {
    // columns divides the index below, so zero must stop here.
    auto* rs = RenderSystem::of(world());
    if (!rs || columns < 1) return;
    const Atlas& atlas = rs->renderer().atlas();
    int i = 0;
    for (const std::string& ref : atlas.animRefs()) {
        if (ref.rfind(prefix, 0) != 0 || ref.rfind("builtin/", 0) == 0) continue;
        if (!exclude.empty() && ref.rfind(exclude, 0) == 0) continue;
        const AtlasFrame& f = atlas.frame(atlas.findAnim(ref)->frames[0]);
        Vec2 size = f.worldSize();
        // A cell of 0.5 leaves 0.45: a frame 0.9 wide is halved, a smaller one keeps scale 1.
        float fit = std::min(1.0f, cell * 0.9f / std::max(size.x, size.y));
        Entity* e = world().createEntity(ref, &entity());
        e->setLocalPosition({(float(i % columns) - (columns - 1) * 0.5f) * cell, -float(i / columns) * cell, 0});
        e->setLocalScale({fit, fit, 1});
        e->addComponent<SpriteRenderer>()->play(ref);
        ++i;
    }
}

}  // namespace sf
