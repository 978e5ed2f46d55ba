#include "platform/storage/shared_text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace sf {
namespace {

TEST(InternedText, OneCopyPerTextWhoeverAsks) {
    const std::string name = "enemies/fx/enemy_explosion";  // longer than a string keeps inline
    SharedText a = internedText(name), b = internedText(std::string_view(name));
    EXPECT_EQ(a, name);
    EXPECT_EQ(a.data(), b.data());  // the same text, not an equal copy
    SharedText other = internedText("enemies/fx/enemy_explosion_big");
    EXPECT_NE(other.data(), a.data());
    EXPECT_EQ(other, "enemies/fx/enemy_explosion_big");
    EXPECT_TRUE(internedText("").empty());
}

TEST(InternedText, ThreadsAskingAtOnceGetTheSameCopy) {
    std::vector<const char*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = internedText("asked from many threads at once").data(); });
    for (auto& t : threads) t.join();
    for (const char* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(InternedText, PastItsBoundTextsAreStillRightButCopied) {
    // Texts read in a loop (a fuzzer) must not grow the table without end: once it is full, a new
    // text comes back as a copy of its own, equal in value.
    for (int i = 0; i < 20000; ++i) internedText("filler " + std::to_string(i));
    const std::string late = "a text first asked for after the table filled up";
    SharedText a = internedText(late), b = internedText(late);
    EXPECT_EQ(a, late);
    EXPECT_EQ(b, late);
    EXPECT_NE(a.data(), b.data());
}

}  // namespace
}  // namespace sf
