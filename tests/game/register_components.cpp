// The component classes and trace readings these tests use, registered before the first test.
#include <gtest/gtest.h>

#include "game/components.h"
#include "game/fixtures/ads/ads_support.h"
#include "game/fixtures/flow/flow_support.h"
#include "game/flow/state_readings.h"
#include "platform/core/registry.h"
#include "platform/engine/components.h"
#include "services/components.h"

namespace {

struct RegisterComponents : ::testing::Environment {
    void SetUp() override {
        sf::Registry& r = sf::Registry::get();
        sf::registerPlatformComponents(r);
        sf::registerServicesComponents(r);
        sf::game::registerGameComponents(r);
        sf::game::addGameStateReadings();
        // The probes belong to the test fixtures, so they are added one by one, after the game's
        // own classes.
        r.add<sf::game::flow_fixture::FlowRunOnActiveProbe>("FlowRunOnActiveProbe");
        r.add<sf::game::flow_fixture::FlowLevelProbe>("FlowLevelProbe");
        r.add<sf::game::ads_fixture::AdsEventProbe>("AdsEventProbe");
    }
};

// Initialising this constant registers the environment before main() runs, so RUN_ALL_TESTS calls
// SetUp ahead of the first test. GoogleTest takes ownership of the object and deletes it; the
// pointer must not be deleted here.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new RegisterComponents);

}  // namespace
