// The menu's version lines against a real server on 127.0.0.1: the published text shown as
// received, every failure leaving the scene's text and logging why, and no frame held up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "services/fixtures/online/online_support.h"
#include "platform/core/application.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/online_settings.h"
#include "support/http_test_server.h"

using namespace sf;
using namespace std::chrono_literals;
using test::HttpTestResponse;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kSceneText = "Current Ver: offline";

struct VersionFixture : online_fixture::OnlineFixture {
    test::HttpTestServer server;
    OnlineSettings settings;
    std::unique_ptr<CurlHttpClient> client;

    // The engine's client and settings swapped for ones aimed at the test server.
    void aim(const std::string& target, HttpLimits limits = {}) { aimAt(server.url(target), limits); }
    void aimAt(const std::string& url, HttpLimits limits) {
        settings.versionUrl = url;
        settings.limits = limits;
        client = std::make_unique<CurlHttpClient>(limits);
        h.world().setService<HttpClient>(client.get());
        h.world().setService(&settings);
    }
    // Frames of 1/60 s, each followed by a short real pause, until the line changes or a log
    // line comes; returns the longest frame in wall-clock milliseconds.
    double runUntilAnswered(std::vector<std::string>& logs) {
        double longest = 0;
        const auto until = Clock::now() + 15s;
        while (Clock::now() < until) {
            const auto t0 = Clock::now();
            h.engine.frame(1.0 / 60);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            auto l = log.lines();
            logs.insert(logs.end(), l.begin(), l.end());
            if (text("Published") != kSceneText || !logs.empty()) break;
            std::this_thread::sleep_for(2ms);
        }
        return longest;
    }
    ~VersionFixture() override { h.world().setService<HttpClient>(nullptr); }
};

}  // namespace

TEST_F(VersionFixture, ShowsBothVersionsWithThePublishedTextAsReceivedLineBreakIncluded) {
    server.route("GET", "/version.txt", HttpTestResponse{200, "1.4.2\n"});
    aim("/version.txt");
    h.open("Versions");
    h.frames(1);
    EXPECT_EQ(text("Yours"), std::string("Your Version: ") + app::version());
    std::vector<std::string> logs;
    runUntilAnswered(logs);
    EXPECT_EQ(text("Published"), "Current Ver: 1.4.2\n");
    EXPECT_TRUE(logs.empty()) << logs.front();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(VersionFixture, AFailureKeepsTheSceneTextAndLogsTheErrorText) {
    server.route("GET", "/missing.txt", HttpTestResponse{404, "nothing here"});
    server.route("GET", "/slow.txt", HttpTestResponse{200, "9.9.9\n"}.after(5000ms));
    server.route("GET", "/huge.txt", HttpTestResponse{200, "9.9.9\n"}.padded(1 << 20, false));
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::HttpTestServer::closedPort()) + "/version.txt";
    struct Case {
        std::string target;  // on the test server, or a whole address
        const char* reason;
    };
    for (const Case& c : {Case{closed, "onnect"}, Case{"/missing.txt", "HTTP status 404"},
                          Case{"/slow.txt", "timed out"}, Case{"/huge.txt", "larger than 4096 bytes"}}) {
        SCOPED_TRACE(c.target);
        HttpLimits limits;
        limits.totalTimeoutMs = 400;
        limits.maxBodyBytes = 4096;
        aimAt(c.target.rfind("http", 0) == 0 ? c.target : server.url(c.target), limits);
        reopen("Versions");
        std::vector<std::string> logs;
        runUntilAnswered(logs);
        EXPECT_EQ(text("Published"), kSceneText);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].rfind("GET " + settings.versionUrl + ": ", 0), 0u) << logs[0];
        EXPECT_NE(logs[0].find(c.reason), std::string::npos) << logs[0];
    }
}

// The reply takes two seconds; the frames meanwhile take what a headless frame takes. The bound
// is half the server's delay, far above a frame even on a loaded machine.
TEST_F(VersionFixture, NoFrameWaitsForASlowServer) {
    server.route("GET", "/version.txt", HttpTestResponse{200, "2.0.0"}.after(2000ms));
    aim("/version.txt");
    h.open("Versions");
    std::vector<std::string> logs;
    const auto t0 = Clock::now();
    const double longest = runUntilAnswered(logs);
    const double waited = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    EXPECT_EQ(text("Published"), "Current Ver: 2.0.0");
    EXPECT_GE(waited, 1900);
    EXPECT_LT(longest, 1000);
    std::printf("slow server (2000 ms): longest frame %.2f ms while waiting %.0f ms\n", longest, waited);
}

// The menu closed before the reply: the component is gone, the reply lands nowhere.
TEST_F(VersionFixture, AReplyAfterTheSceneIsGoneIsDroppedQuietly) {
    server.route("GET", "/version.txt", HttpTestResponse{200, "3.0.0"}.after(300ms));
    aim("/version.txt");
    h.open("Versions");
    h.frames(1);
    h.world().loadScene("Elsewhere");
    h.frames(2);
    ASSERT_TRUE(server.waitForRequests(1, 10s));
    for (int i = 0; i < 60; ++i) {
        std::this_thread::sleep_for(10ms);
        h.frames(1);
    }
    EXPECT_EQ(h.world().activeScene(), "Elsewhere");
    EXPECT_TRUE(log.lines().empty());
}

// Headless runs have no network: the line keeps its text and the log says so, on the next frame.
TEST_F(VersionFixture, WithoutTheNetworkTheLineKeepsItsTextAndTheLogSaysSo) {
    settings.versionUrl = "https://swarmfront.example/version.txt";
    h.world().setService(&settings);
    h.open("Versions");
    h.frames(2);
    EXPECT_EQ(text("Published"), kSceneText);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"GET https://swarmfront.example/version.txt: the network is off in this run"});
}

TEST_F(VersionFixture, NoAddressSetSendsNothing) {
    aim("/version.txt");
    settings.versionUrl.clear();
    h.open("Versions");
    h.frames(5);
    EXPECT_EQ(text("Published"), kSceneText);
    EXPECT_EQ(text("Yours"), std::string("Your Version: ") + app::version());
    EXPECT_TRUE(server.requests().empty());
}
