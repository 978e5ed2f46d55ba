#include "platform/render/detail/lru_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace sf::detail {
namespace {

TEST(LruCache, EvictsTheLeastRecentlyUsedEntry) {
    LruCache<std::string, int, std::string_view> cache(3);
    cache.insert("a", 1);
    cache.insert("b", 2);
    cache.insert("c", 3);
    ASSERT_NE(cache.find("a"), nullptr);  // "a" is now the most recent, "b" the least
    cache.insert("d", 4);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("c"), 3);
    EXPECT_EQ(*cache.find("d"), 4);
}

TEST(LruCache, ReinsertingAKeyReplacesItsValueWithoutGrowing) {
    LruCache<std::string, int, std::string_view> cache(2);
    cache.insert("a", 1);
    cache.insert("b", 2);
    cache.insert("a", 10);  // "a" becomes the most recent
    cache.insert("c", 3);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(*cache.find("a"), 10);
    EXPECT_EQ(cache.find("b"), nullptr);
}

TEST(LruCache, EvictionDestroysTheValue) {
    auto alive = std::make_shared<int>(0);
    LruCache<int, std::shared_ptr<int>> cache(1);
    cache.insert(1, alive);
    EXPECT_EQ(alive.use_count(), 2);
    cache.insert(2, std::make_shared<int>(0));
    EXPECT_EQ(alive.use_count(), 1);
}

}  // namespace
}  // namespace sf::detail
