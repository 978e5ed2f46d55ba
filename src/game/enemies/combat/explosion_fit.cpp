/*
 * Scales an explosion's particle bursts to the size of what blew up and shakes the camera for big
 * ones. onCreate records the authored values, and fitTo derives the live ones from them on each
 * call, so a pooled effect can be reused without its scale building up. fitExplosion is the entry
 * for callers that may have no effect at all.
 */
#include "game/enemies/combat/explosion_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/render/main_camera.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

void ExplosionFit::describe(ClassBuilder<ExplosionFit>& c) {
    c.field("referenceSize", &ExplosionFit::referenceSize).field("maxScale", &ExplosionFit::maxScale)
        .field("shakeFrom", &ExplosionFit::shakeFrom).field("shakeMagnitude", &ExplosionFit::shakeMagnitude);
}

void ExplosionFit::onCreate() {
    for (const auto& c : entity().components())
        if (auto* b = c->isDestroying() ? nullptr : componentAs<ParticleBurst>(c.get()))
            base_.push_back({b, b->speedMin, b->speedMax, b->sizeStart, b->sizeEnd, b->count});
}

float ExplosionFit::fitTo(const Entity& target) {
    const auto* sprite = target.getComponent<SpriteRenderer>();
    WorldBox box = sprite ? sprite->bounds() : WorldBox{};
    float across = std::max(box.size().x, box.size().y);
    // A target twice referenceSize gives 2 if maxScale allows, a tiny one stops at 0.5, and one
    // without a sprite or extent gives 1. maxScale must not be below 0.5, the lower bound of the
    // clamp.
    float scale = referenceSize > 0 && across > 0 ? std::clamp(across / referenceSize, 0.5f, maxScale) : 1.0f;
    for (const Base& b : base_) {
        ParticleBurst* p = b.burst.get();
        if (!p) continue;
        // Sizes and reach grow with the target; a few more sparks, not many (they add up).
        p->sizeStart = b.sizeStart * scale;
        p->sizeEnd = b.sizeEnd * scale;
        p->speedMin = b.speedMin * scale;
        p->speedMax = b.speedMax * scale;
        // At scale 4 sizes and speeds grow fourfold but 10 sparks become just 20.
        p->count = int(std::lround(b.count * std::sqrt(scale)));
        // Fired after the new values are in place.
        if (p->isActiveAndEnabled()) p->burst();
    }
    // The shake equals shakeMagnitude at the threshold and grows in proportion: twice shakeFrom
    // shakes twice as hard.
    if (scale >= shakeFrom)
        if (MainCamera* cam = MainCamera::main()) cam->shakeOnce(shakeMagnitude * scale / shakeFrom, 3, 0, 0.25f);
    return scale;
}

void fitExplosion(Entity* fx, const Entity& target) {
    if (auto* fit = fx ? fx->getComponent<ExplosionFit>() : nullptr) fit->fitTo(target);
}

}  // namespace sf::game
