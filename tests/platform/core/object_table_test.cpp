// An object held by a static can die at exit after every other static of the process, the
// object table's among them; its destructor must still find the table. Under the sanitizer build
// the old table, destroyed first, made this a use after free.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/object.h"

namespace {

struct Held : sf::Object {};

TEST(ObjectTableDeathTest, AnObjectOwnedByAStaticDiesCleanlyAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no table made before
    EXPECT_EXIT(
        {
            static std::unique_ptr<Held> holder;  // made before the table, so destroyed after it
            holder = std::make_unique<Held>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
