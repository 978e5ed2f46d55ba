/*
 * Registers the probe's handlers by name, so that scene events naming them, such as failedToLoad,
 * can reach the probe and be counted.
 */
#include "game/fixtures/ads/ads_support.h"
#include "platform/core/fields.h"

namespace sf::game::ads_fixture {

void AdsEventProbe::describe(ClassBuilder<AdsEventProbe>& c) {
    c.method("loaded", &AdsEventProbe::loaded).method("failedToLoad", &AdsEventProbe::failedToLoad)
        .method("opening", &AdsEventProbe::opening).method("failedToShow", &AdsEventProbe::failedToShow)
        .method("earned", &AdsEventProbe::earned).method("closed", &AdsEventProbe::closed);
}

}  // namespace sf::game::ads_fixture
