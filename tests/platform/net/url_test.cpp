/*
 * Checks percentEncode against a table of inputs and their exact outputs.
 */
#include <gtest/gtest.h>

#include "platform/net/url.h"

using sf::percentEncode;

TEST(PercentEncode, KeepsUnreservedAndEncodesEverythingElse) {
    struct Case { std::string in, out; };
    // Encoding works byte by byte: the two UTF-8 bytes of one accented letter become two escapes.
    // The explicit length 3 keeps the zero byte in the input.
    for (const Case& c : {Case{"leaderboard_top-ranked.players~1", "leaderboard_top-ranked.players~1"},
                          Case{"../admin", "..%2Fadmin"}, Case{"a b?c=d#e&f", "a%20b%3Fc%3Dd%23e%26f"},
                          Case{"100%", "100%25"}, Case{"\xc3\xa9", "%C3%A9"}, Case{std::string("a\0b", 3), "a%00b"},
                          Case{"", ""}}) {
        EXPECT_EQ(percentEncode(c.in), c.out) << c.in;
    }
}
