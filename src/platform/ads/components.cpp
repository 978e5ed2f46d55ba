/*
 * Makes the HouseAd component available to the registry under "HouseAd".
 */
#include "platform/ads/components.h"

#include "platform/ads/house_ad.h"
#include "platform/core/registry.h"

namespace sf {

void registerAdsComponents(Registry& r) { r.add<HouseAd>("HouseAd"); }

}  // namespace sf
