// The component classes these tests use, registered once before the first test runs.
#include <gtest/gtest.h>

#include "recorder.h"

#include "platform/core/registry.h"

namespace {

struct RegisterComponents : ::testing::Environment {
    void SetUp() override {
        sf::Registry& r = sf::Registry::get();
        r.add<sf::test::Recorder>("Recorder");
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new RegisterComponents);

}  // namespace
