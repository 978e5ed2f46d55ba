// The component classes these tests use, registered once before the first test runs.
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/render/components.h"

namespace {

struct RegisterComponents : ::testing::Environment {
    void SetUp() override {
        sf::Registry& r = sf::Registry::get();
        sf::registerRenderComponents(r);
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new RegisterComponents);

}  // namespace
