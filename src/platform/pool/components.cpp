/*
 * Adds PooledObject to the component registry under its own name.
 */
#include "platform/pool/components.h"

#include "platform/pool/pool.h"
#include "platform/core/registry.h"

namespace sf {

void registerPoolComponents(Registry& r) {
    r.add<PooledObject>("PooledObject");
}

}  // namespace sf
