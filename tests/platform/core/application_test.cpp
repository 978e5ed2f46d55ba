// Opening a web page: only http and https addresses reach the opener, and never a shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/application.h"

using namespace sf;

namespace {

TEST(OpenUrl, OnlyWebAddressesReachTheOpener) {
    std::vector<std::string> opened;
    app::setUrlOpener([&](const std::string& u) { opened.push_back(u); });
    struct Case { std::string url; bool opens; };
    const Case cases[] = {
        {"https://example.org/app?id=1", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/", true},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org/$(reboot);x", true},  // harmless: handed over whole, no shell reads it
        {"-https://example.org", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(app::openURL(c.url), c.opens) << c.url;
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
    }
    app::setUrlOpener({});
    EXPECT_FALSE(app::openURL("https://example.org"));  // no opener: nothing to hand it to
}

}  // namespace
