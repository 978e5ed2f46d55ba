#include "services/components.h"

#include "services/online/gg_ps.h"
#include "platform/core/registry.h"

namespace sf {

void registerServicesComponents(Registry& r) {
    r.add<ggPS>("ggPS");
}

}  // namespace sf
