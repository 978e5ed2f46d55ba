/*
 * Gathers the component classes of seven modules into one registry in a single call, which
 * Engine's constructor makes before it builds the content loader and the world.
 */
#include "platform/engine/components.h"

#include "platform/ads/components.h"
#include "platform/audio/components.h"
#include "platform/bullets/components.h"
#include "platform/physics/components.h"
#include "platform/pool/components.h"
#include "platform/render/components.h"
#include "platform/ui/components.h"

namespace sf {

void registerPlatformComponents(Registry& r) {
    registerAdsComponents(r);
    registerAudioComponents(r);
    registerBulletComponents(r);
    registerPhysicsComponents(r);
    registerPoolComponents(r);
    registerRenderComponents(r);
    registerUiComponents(r);
}

}  // namespace sf
