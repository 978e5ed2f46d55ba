/*
 * Puts the render components into the caller's registry. Each name is a string literal apart from
 * its type, so renaming a class leaves its registered name as it was until the literal is changed
 * too.
 */
#include "platform/render/components.h"

#include "platform/render/animator.h"
#include "platform/render/backdrop.h"
#include "platform/render/line_renderer.h"
#include "platform/render/main_camera.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_gallery.h"
#include "platform/render/sprite_renderer.h"
#include "platform/core/registry.h"

namespace sf {

void registerRenderComponents(Registry& r) {
    r.add<Animator>("Animator");
    r.add<Backdrop>("Backdrop");
    r.add<LineRenderer>("LineRenderer");
    r.add<MainCamera>("MainCamera");
    r.add<ParticleBurst>("ParticleBurst");
    r.add<SpriteGallery>("SpriteGallery");
    r.add<SpriteRenderer>("SpriteRenderer");
}

}  // namespace sf
