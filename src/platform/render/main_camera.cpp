/*
 * Turns the entity's placement and the running shakes into the view that drawing uses. shakeOnce
 * starts a shake, lateUpdate advances them all once and stores the offset, and view() only reads
 * it, so asking for the view often does not speed a shake up.
 */
#include "platform/render/main_camera.h"

#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace sf {

void MainCamera::describe(ClassBuilder<MainCamera>& c) {
    c.field("fieldOfView", &MainCamera::fieldOfView).field("background", &MainCamera::background);
}

MainCamera* MainCamera::main() {
    // Asked many times a frame: keep the last answer while it stays valid.
    static Ref<MainCamera> cached;
    World* w = World::current();
    if (!w) return nullptr;
    MainCamera* c = cached.get();
    // The static outlives any one world, so a camera from another world, or one since disabled,
    // must not be returned.
    if (c && &c->world() == w && c->isActiveAndEnabled()) return c;
    c = w->findObjectOfType<MainCamera>();
    cached = c;
    return c;
}

Camera MainCamera::view() const {
    Camera c(Renderer::kLogicalWidth, Renderer::kLogicalHeight);
    c.fieldOfView = fieldOfView;
    c.position = entity().position() + offset_.position;
    c.rotation = entity().rotation() * Quat::euler(offset_.rotation);
    return c;
}

void MainCamera::shakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut) {
    shake_.shakeOnce(magnitude, roughness, fadeIn, fadeOut, shakeRng());
}

void MainCamera::lateUpdate() { offset_ = shake_.update(float(world().time().deltaTime)); }

std::mt19937& shakeRng() {
    // Reseeded from the game's generator whenever that was reseeded, so seeded runs repeat.
    static std::mt19937 engine;
    static uint64_t seenSeed = ~0ull;
    if (rng().seed() != seenSeed) {
        seenSeed = rng().seed();
        // Folds both halves of the seed into 32 bits, so the upper one counts too: 0x100000002
        // gives 2 ^ 1 = 3.
        engine.seed(uint32_t(seenSeed ^ (seenSeed >> 32)));
    }
    return engine;
}

}  // namespace sf
