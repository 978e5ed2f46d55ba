#include "platform/render/detail/lru_cache.h"
#include "platform/render/detail/text_renderer.h"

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

// A key comes in as a view of the caller's text: the cache keeps a copy, whether the entry is new
// room or the evicted one's (which may be shorter or longer than the new key).
TEST(LruCache, KeepsItsOwnCopyOfAKeyGivenAsAView) {
    struct Case {
        const char* evicted;
        const char* key;
    } cases[] = {{nullptr, "fresh room, a key past the short-string size"},
                 {"a short one", "a key longer than the one it evicts"},
                 {"a long key that is evicted by a shorter", "short"}};
    for (const Case& c : cases) {
        LruCache<std::string, int, std::string_view> cache(1);
        if (c.evicted) cache.insert(c.evicted, 1);
        std::string caller = c.key;
        cache.insert(caller, 2);
        const std::string wanted = caller;
        caller.assign(caller.size(), '#');  // the caller's text changes after the insert
        ASSERT_NE(cache.find(wanted), nullptr) << c.key;
        EXPECT_EQ(*cache.find(wanted), 2) << c.key;
        EXPECT_EQ(cache.find(caller), nullptr) << c.key;
        if (c.evicted) {
            EXPECT_EQ(cache.find(c.evicted), nullptr) << c.key;
        }
    }
}

TEST(LruCache, EvictionDestroysTheValue) {
    auto alive = std::make_shared<int>(0);
    LruCache<int, std::shared_ptr<int>> cache(1);
    cache.insert(1, alive);
    EXPECT_EQ(alive.use_count(), 2);
    cache.insert(2, std::make_shared<int>(0));
    EXPECT_EQ(alive.use_count(), 1);
}

// A text key holds short texts in its own room and longer ones in a string of its own; either way
// it reads back exactly the text and style it was given, whatever it held before.
TEST(TextKeyRoom, ReadsBackEachTextWhateverItHeldBefore) {
    const std::string room(48, 'r'), past(49, 'p'), long_(300, 'l');
    const std::string texts[] = {"", "SCORE", room, past, long_, "7", room, ""};
    TextKey key;
    for (const std::string& t : texts) {
        const TextKeyView given{t, 24, 2, true, TextAlign::Centre, 0xff00ffu, 0x000000ffu};
        key = given;
        const TextKeyView back = key;
        EXPECT_EQ(back.text, t) << t.size();
        EXPECT_NE(back.text.data(), t.data()) << "a copy, not the caller's text";
        EXPECT_TRUE(back == given) << t.size();
        TextKey copy = key;  // entries move inside the cache's array
        EXPECT_EQ(static_cast<TextKeyView>(copy).text, t) << t.size();
    }
}

}  // namespace
}  // namespace sf::detail

