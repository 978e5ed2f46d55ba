#include "services/components.h"

#include "services/ads/admanager.h"
#include "services/ads/admgr.h"
#include "services/ads/gdpr_check.h"
#include "services/online/gg_ps.h"
#include "platform/core/registry.h"

namespace sf {

void registerServicesComponents(Registry& r) {
    r.add<Admanager>("Admanager");
    r.add<Admgr>("Admgr");
    r.add<GDPRCheck>("GDPRCheck");
    r.add<ggPS>("ggPS");
}

}  // namespace sf
