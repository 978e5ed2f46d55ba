/*
 * Polls the ads service once a frame, in the Input stage, with real time.
 */
#include "platform/ads/ads_pump.h"

#include "platform/ads/ads_service.h"

namespace sf {

void AdsPump::run(Stage stage, double) {
    if (stage != Stage::Input) return;
    if (auto* ads = world_.service<AdsService>()) ads->poll(world_.time().realtime);
}

}  // namespace sf
