// The component classes these tests use, registered once before the first test runs.
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/ui/components.h"
#include "services/components.h"

namespace {

struct RegisterComponents : ::testing::Environment {
    void SetUp() override {
        sf::Registry& r = sf::Registry::get();
        sf::registerUiComponents(r);
        sf::registerServicesComponents(r);
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new RegisterComponents);

}  // namespace
