// The component classes these tests use, registered once before the first test runs.
#include <gtest/gtest.h>

#include "ui_world.h"

#include "platform/core/registry.h"
#include "platform/ui/components.h"

namespace {

struct RegisterComponents : ::testing::Environment {
    void SetUp() override {
        sf::Registry& r = sf::Registry::get();
        sf::registerUiComponents(r);
        r.add<sf::test::ClickProbe>("ClickProbe");
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new RegisterComponents);

}  // namespace
