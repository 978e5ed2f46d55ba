// The libcurl client against a real server on 127.0.0.1: replies as received, every failure
// reported with its reason, completions only inside poll(), and a quit that never waits on a
// slow server.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/net/curl_http_client.h"
#include "support/http_test_server.h"

using namespace sf;
using namespace std::chrono_literals;
using test::HttpTestResponse;
using test::HttpTestServer;
using Clock = std::chrono::steady_clock;

namespace {

// Polls the way the frame loop does until the reply is in (or 15 s have gone).
struct Waiter {
    // Empty until the completion has run, so it also serves as the signal that the wait is over.
    std::optional<HttpResponse> reply;
    // The thread that ran the completion, kept so a test can check that it was the one calling
    // poll().
    std::thread::id ranOn;
    HttpClient::Done done() {
        // The completion holds a pointer to this Waiter, which must therefore stay alive and at
        // the same address until the reply is in.
        return [this](HttpResponse r) {
            ranOn = std::this_thread::get_id();
            reply = std::move(r);
        };
    }
    // Returns a reference into this Waiter, valid only as long as it lives. If the reply is
    // already in, it returns without polling.
    const HttpResponse& wait(HttpClient& c) {
        const auto until = Clock::now() + 15s;
        while (!reply && Clock::now() < until) {
            c.poll();
            std::this_thread::sleep_for(2ms);
        }
        // Throwing ends the test as a failure, where returning would read an empty optional.
        if (!reply) throw std::runtime_error("no reply within 15 s");
        return *reply;
    }
};

// The reply is copied out on return, because the local Waiter it sits in is destroyed here.
HttpResponse fetch(CurlHttpClient& c, const std::string& url) {
    Waiter w;
    c.get(url, w.done());
    return w.wait(c);
}

}  // namespace

TEST(CurlHttpClient, GetDeliversTheBodyByteForByteOnTheCallingThreadInsidePoll) {
    HttpTestServer server;
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The ten bytes also include one that is not valid UTF-8 and both kinds of line ending.
    const std::string body = std::string("1.4.2\n\0\xff\r\n", 10);
    server.route("GET", "/version.txt", HttpTestResponse{200, body});
    CurlHttpClient client;
    Waiter w;
    client.get(server.url("/version.txt"), w.done());
    // Waiting for the server to see the request proves that the transfer advances without any
    // poll(), since none has been made yet.
    ASSERT_TRUE(server.waitForRequests(1, 10s));
    std::this_thread::sleep_for(100ms);  // the reply has surely reached the worker by now
    EXPECT_FALSE(w.reply) << "a completion ran outside poll()";
    const HttpResponse& r = w.wait(client);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(w.ranOn, std::this_thread::get_id());
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/version.txt");
}

TEST(CurlHttpClient, PostSendsBodyAndContentType) {
    HttpTestServer server;
    server.route("POST", "/scores", HttpTestResponse{201, "{}"});
    CurlHttpClient client;
    Waiter w;
    const std::string json = R"({"userId":"a b","value":12})";
    client.post(server.url("/scores"), json, "application/json", w.done());
    const HttpResponse& r = w.wait(client);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 201);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, json);
    // The header is looked up by its lower-case name in what the test server recorded.
    EXPECT_EQ(seen[0].headers["content-type"], "application/json");
}

TEST(CurlHttpClient, FailuresAreNotOkAndSayWhy) {
    HttpTestServer server;
    server.route("GET", "/missing", HttpTestResponse{404, "gone"});
    server.route("GET", "/broken", HttpTestResponse{500, "oops"});
    // The three-second delay is well past the 500 ms total timeout set below.
    server.route("GET", "/slow", HttpTestResponse{200, "late"}.after(3000ms));
    // Both large bodies are 200 KiB against a limit of 64 KiB, which is the 65536 that the error
    // text has to quote.
    server.route("GET", "/huge", HttpTestResponse{200}.padded(200 * 1024, true));
    server.route("GET", "/huge-unsized", HttpTestResponse{200}.padded(200 * 1024, false));
    server.route("GET", "/loop", HttpTestResponse{302}.header("Location", "/loop"));
    server.route("GET", "/to-file", HttpTestResponse{302}.header("Location", "file:///etc/passwd"));
    HttpLimits limits;
    limits.totalTimeoutMs = 500;
    limits.maxBodyBytes = 64 * 1024;
    CurlHttpClient client(limits);
    // Nothing listens on this port, so the connection itself fails and no HTTP status is ever
    // received.
    const std::string closed = "http://127.0.0.1:" + std::to_string(HttpTestServer::closedPort()) + "/version.txt";
    struct Case {
        std::string url;
        long status;
        const char* reason;  // part of the error text
    };
    // Status is 0 where no reply came, but the received status is kept when a reply is rejected
    // later: 200 for an oversized body, 302 for a refused redirect. "onnect" lacks its first
    // letter so that either capitalisation matches.
    const Case cases[] = {
        {closed, 0, "onnect"},
        {server.url("/missing"), 404, "HTTP status 404"},
        {server.url("/broken"), 500, "HTTP status 500"},
        {server.url("/slow"), 0, "timed out"},
        {server.url("/huge"), 200, "larger than 65536 bytes"},
        {server.url("/huge-unsized"), 200, "larger than 65536 bytes"},
        {server.url("/loop"), 302, "redirects"},
        {server.url("/to-file"), 302, "file"},
        {"file:///etc/passwd", 0, "file"},
        {"gopher://127.0.0.1/", 0, "gopher"},
    };
    // One client serves all the cases in turn, so a failed transfer must not disturb the one after
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpResponse r = fetch(client, c.url);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, c.status);
        const std::string prefix = "GET " + c.url + ": ";  // names the request, then says why
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test.
        ASSERT_EQ(r.error.rfind(prefix, 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.reason, prefix.size()), std::string::npos) << r.error;
        // This text would show that the contents of a local file had reached the body.
        EXPECT_EQ(r.body.find("root:"), std::string::npos);
    }
}

TEST(CurlHttpClient, FollowsARedirectWithinTheLimit) {
    HttpTestServer server;
    server.route("GET", "/old", HttpTestResponse{301}.header("Location", "/new"));
    server.route("GET", "/new", HttpTestResponse{200, "here"});
    CurlHttpClient client;
    HttpResponse r = fetch(client, server.url("/old"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "here");
}

TEST(CurlHttpClient, ManyRequestsInFlightAllComeBackToTheirOwnCompletion) {
    HttpTestServer server;
    server.route("GET", "/echo", [](const test::HttpTestRequest& q) {
        // The delay depends on the length of the query: "n=5" has 3 characters and waits 60 ms,
        // "n=10" has 4 and waits 80 ms. Replies therefore need not come back in the order of the
        // requests.
        return HttpTestResponse{200, q.query}.after(std::chrono::milliseconds(q.query.size() % 7 * 20));
    });
    CurlHttpClient client;
    constexpr int kN = 24;
    // Sized once and never grown, since each completion points at its own element and a
    // reallocation would move them.
    std::vector<Waiter> w(kN);
    for (int i = 0; i < kN; ++i) client.get(server.url("/echo?n=" + std::to_string(i)), w[size_t(i)].done());
    for (int i = 0; i < kN; ++i) {
        // Polling for one reply may deliver others as well; their waits then return at once.
        const HttpResponse& r = w[size_t(i)].wait(client);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.body, "n=" + std::to_string(i));
    }
}

// The quit must not wait for a server that takes its time: the transfer is dropped, and its
// completion never runs.
TEST(CurlHttpClient, DestroyingWithATransferInFlightReturnsPromptlyAndDropsIt) {
    HttpTestServer server;
    // Twenty seconds is far beyond the five allowed for the quit, so a destructor that waited for
    // the reply could not pass.
    server.route("GET", "/slow", HttpTestResponse{200, "late"}.after(20000ms));
    bool ran = false;
    auto client = std::make_unique<CurlHttpClient>();
    const auto sent = Clock::now();
    client->get(server.url("/slow"), [&](HttpResponse) { ran = true; });
    const auto afterGet = Clock::now();
    // Makes sure the server has the request, so the client is destroyed in mid-transfer and not
    // while the request is still queued.
    ASSERT_TRUE(server.waitForRequests(1, 10s));
    const auto before = Clock::now();
    // Runs the destructor here so that it can be timed on its own.
    client.reset();
    const double getMs = std::chrono::duration<double, std::milli>(afterGet - sent).count();
    const double quitMs = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    EXPECT_LT(getMs, 2000) << "get() waited on the network";
    EXPECT_LT(quitMs, 5000) << "destroying the client waited on the slow server";
    EXPECT_FALSE(ran);
    std::printf("get() took %.2f ms; destroying the client with a 20 s reply in flight took %.2f ms\n", getMs, quitMs);
}
