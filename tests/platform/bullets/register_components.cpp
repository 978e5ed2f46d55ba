// The component classes these tests use, registered once before the first test runs.
#include <gtest/gtest.h>

#include "platform/bullets/components.h"
#include "platform/core/registry.h"
#include "platform/pool/components.h"
#include "test_bullets.h"

namespace {

struct RegisterComponents : ::testing::Environment {
    void SetUp() override {
        sf::Registry& r = sf::Registry::get();
        sf::registerPoolComponents(r);
        sf::registerBulletComponents(r);
        r.add<sf::test::LaunchProbe>("LaunchProbe");
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new RegisterComponents);

}  // namespace
