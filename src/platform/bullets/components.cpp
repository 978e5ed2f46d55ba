/*
 * Adds the bullet component classes to the registry, each under a string equal to its class name.
 */
#include "platform/bullets/components.h"

#include "platform/bullets/bullet_motion.h"
#include "platform/bullets/bullet_pattern_emitter.h"
#include "platform/core/registry.h"

namespace sf {

void registerBulletComponents(Registry& r) {
    r.add<BulletMotion>("BulletMotion");
    r.add<BulletPatternEmitter>("BulletPatternEmitter");
}

}  // namespace sf
