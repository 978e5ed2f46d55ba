// The HTTP leaderboard provider against a real server on 127.0.0.1: what it sends, what it reads,
// and that a reply of the wrong shape is refused whole.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "platform/core/log.h"
#include "platform/leaderboard/http_leaderboard.h"
#include "platform/net/curl_http_client.h"
#include "support/http_test_server.h"

using namespace sf;
using namespace std::chrono_literals;
using nlohmann::json;
using test::HttpTestResponse;

namespace {

// Runs an HttpLeaderboard over a real CurlHttpClient against a local test server. A test sets a
// route's reply, starts a call and pumps both the client and the board until the callback has
// stored its answer, then compares that answer and the requests the server recorded. Callbacks are
// delivered while polling, so nothing arrives unless pump() or poll() runs. Routing the same path
// again replaces the earlier reply, which lets one test go through several.
constexpr const char* kBoard = "leaderboard_top_ranked_players";

struct HttpLeaderboardFixture : ::testing::Test {
    test::HttpTestServer server;
    CurlHttpClient http{limits()};
    // Built from http and server, so it has to be declared after both; it is then also destroyed
    // before them.
    HttpLeaderboard board{http, server.url("/api/")};
    HttpLeaderboardFixture() { log::setQuiet(true); }  // the refusals are logged; not needed here

    static HttpLimits limits() {
        HttpLimits l;
        // Small enough for the 9000-character title further down to go over it.
        l.maxBodyBytes = 8192;
        return l;
    }
    // The frame loop's part: both drained until `done` holds (or 15 s have gone).
    template <class Pred>
    void pump(Pred done) {
        const auto until = std::chrono::steady_clock::now() + 15s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            // The client goes first, so that a reply finished in this round can reach the board in
            // the same round.
            http.poll();
            board.poll();
            std::this_thread::sleep_for(2ms);
        }
        // ASSERT_TRUE leaves pump() alone, not the test; after a timeout load() returns with
        // answered and ok still false.
        ASSERT_TRUE(done()) << "no answer within 15 s";
    }
    struct Scores {
        bool answered = false, ok = false;
        Leaderboard board;
        std::string error;
    };
    Scores load(const std::string& id, int max) {
        Scores s;
        board.loadScores(id, max, [&s](bool ok, Leaderboard b, std::string e) {
            s = Scores{true, ok, std::move(b), std::move(e)};
        });
        pump([&] { return s.answered; });
        return s;
    }
    // The id goes in as it stands, so a test with special characters must pass it already
    // percent-encoded.
    std::string scoresPath(const std::string& id = kBoard) { return "/api/leaderboards/" + id + "/scores"; }
};

const char* kTwoScores = R"({"title": "Top Ranked Players", "scores": [
    {"userId": "u1", "value": 125400, "formatted": "125,400", "rank": 1},
    {"userId": "u2", "value": 98000, "formatted": "98,000", "rank": 2}]})";

}  // namespace

TEST_F(HttpLeaderboardFixture, LoadsScoresInOrderAskingForTheCount) {
    // The base url ends in a slash, yet the route has none doubled: the provider has to join the
    // two cleanly.
    server.route("GET", scoresPath(), HttpTestResponse{200, kTwoScores});
    Scores s = load(kBoard, 10);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.board.id, kBoard);
    EXPECT_EQ(s.board.title, "Top Ranked Players");
    ASSERT_EQ(s.board.scores.size(), 2u);
    EXPECT_EQ(s.board.scores[0].userId, "u1");
    EXPECT_EQ(s.board.scores[0].value, 125400);
    EXPECT_EQ(s.board.scores[0].formattedValue, "125,400");
    EXPECT_EQ(s.board.scores[0].rank, 1);
    EXPECT_EQ(s.board.scores[1].userId, "u2");
    ASSERT_EQ(server.requests().size(), 1u);
    // The count travels as the query, apart from the path the route is matched by.
    EXPECT_EQ(server.requests()[0].query, "max=10");

    Scores one = load(kBoard, 1);  // a server sending more than asked is cut to the count
    ASSERT_TRUE(one.ok) << one.error;
    ASSERT_EQ(one.board.scores.size(), 1u);
    EXPECT_EQ(one.board.scores[0].userId, "u1");
}

TEST_F(HttpLeaderboardFixture, TheIdIsOnePathSegmentWhateverItHolds) {
    // Every reserved character is escaped: / as %2F, ? as %3F, = as %3D, the space as %20 and # as
    // %23. Left bare, the slash would split the segment, the ? would start a query and the # would
    // cut off the rest.
    server.route("GET", scoresPath("..%2Fadmin%3Fx%3D1%20%23"), HttpTestResponse{200, R"({"title": "odd", "scores": []})"});
    Scores s = load("../admin?x=1 #", 5);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.board.title, "odd");
    EXPECT_TRUE(s.board.scores.empty());

    Scores none = load("", 5);  // refused without a request
    EXPECT_FALSE(none.ok);
    // Still the one request from the first load.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpLeaderboardFixture, AWrongReplyIsRefusedWholeWithTheReason) {
    struct Case { std::string body; int status; const char* reason; };
    // The inner lists lie under an object, a list and another object, seven levels in all; the
    // depth is reported before the wrong type of userId is.
    const std::string deep = R"({"title": "t", "scores": [{"userId": [[[["x"]]]], "value": 1, "formatted": "1", "rank": 1}]})";
    // The second value case is a whole number but too large for a signed 64-bit score, so it is
    // refused rather than wrapped to a negative one. The last case has a valid body, so its status
    // alone must refuse it.
    for (const Case& c : {Case{"<html>", 200, "not JSON"}, Case{"[]", 200, "not an object"},
                          Case{R"({"scores": []})", 200, "no \"title\""},
                          Case{R"({"title": "t", "scores": {}})", 200, "\"scores\" is not a list"},
                          Case{R"({"title": "t", "scores": [{"userId": "u", "value": "12", "formatted": "12", "rank": 1}]})", 200, "\"value\" is not a whole number"},
                          Case{R"({"title": "t", "scores": [{"userId": "u", "value": 18446744073709551615, "formatted": "x", "rank": 1}]})", 200, "\"value\" is not a whole number"},
                          Case{R"({"title": "t", "scores": [{"userId": "u", "value": 1, "formatted": "1", "rank": 0}]})", 200, "rank is out of range"},
                          Case{R"({"title": "t", "scores": [{"userId": "u", "value": 1, "rank": 1}]})", 200, "no \"formatted\""},
                          Case{deep, 200, "nested too deep"},
                          Case{R"({"title": ")" + std::string(9000, 'a') + "\"}", 200, "larger than 8192 bytes"},
                          Case{R"({"title": "t", "scores": []})", 503, "HTTP status 503"}}) {
        // Cut to 80 characters to keep the oversized body out of the test's output.
        SCOPED_TRACE(c.body.substr(0, 80));
        server.route("GET", scoresPath(), HttpTestResponse{c.status, c.body});
        Scores s = load(kBoard, 10);
        EXPECT_FALSE(s.ok);
        EXPECT_NE(s.error.find(c.reason), std::string::npos) << s.error;
        // Nothing of a refused reply may come through, not even a title that was read without
        // trouble.
        EXPECT_TRUE(s.board.scores.empty());
        EXPECT_EQ(s.board.title, "");
    }
}

TEST_F(HttpLeaderboardFixture, LoadsOnlyTheProfilesAskedFor) {
    server.route("POST", "/api/users:lookup", HttpTestResponse{200, R"({"profiles": [
        {"id": "u2", "userName": "Nova"}, {"id": "intruder", "userName": "Nobody"}, {"id": "u1", "userName": "Vega"}]})"});
    // An optional tells no answer yet from an answer with an empty list.
    std::optional<std::vector<LeaderboardProfile>> got;
    board.loadUsers({"u1", "u2", "u3"}, [&](std::vector<LeaderboardProfile> p) { got = std::move(p); });
    pump([&] { return got.has_value(); });
    // The profiles keep the order of the reply. The one nobody asked for is dropped, and u3, which
    // the server does not know, is simply absent.
    ASSERT_EQ(got->size(), 2u);
    EXPECT_EQ((*got)[0].id, "u2");
    EXPECT_EQ((*got)[0].userName, "Nova");
    EXPECT_EQ((*got)[1].id, "u1");
    ASSERT_EQ(server.requests().size(), 1u);
    // In nlohmann's brace notation a list of pairs that start with a string becomes an object, so
    // this is {"ids": [...]}.
    EXPECT_EQ(json::parse(server.requests()[0].body), json({{"ids", {"u1", "u2", "u3"}}}));
    EXPECT_EQ(server.requests()[0].headers["content-type"], "application/json");
}

TEST_F(HttpLeaderboardFixture, ProfilesThatCannotBeHadComeBackEmpty) {
    // loadUsers has no error to hand back, so a failed status and a malformed profile both end as
    // an empty list.
    for (HttpTestResponse r : {HttpTestResponse{500, "{}"}, HttpTestResponse{200, R"({"profiles": [{"id": 7}]})"}}) {
        server.route("POST", "/api/users:lookup", r);
        std::optional<std::vector<LeaderboardProfile>> got;
        board.loadUsers({"u1"}, [&](std::vector<LeaderboardProfile> p) { got = std::move(p); });
        pump([&] { return got.has_value(); });
        EXPECT_TRUE(got->empty());
    }
    // No ids: answered at the next poll, never inside the call, without a request.
    const size_t sent = server.requests().size();
    std::optional<std::vector<LeaderboardProfile>> got;
    board.loadUsers({}, [&](std::vector<LeaderboardProfile> p) { got = std::move(p); });
    EXPECT_FALSE(got);
    // One poll of the board is enough, as no reply has to come in through the client.
    board.poll();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->empty());
    EXPECT_EQ(server.requests().size(), sent);
}

TEST_F(HttpLeaderboardFixture, SubmitsTheScoreAsJsonAndReportsTheOutcome) {
    struct Case { int status; bool ok; };
    for (Case c : {Case{201, true}, Case{503, false}}) {
        server.route("POST", scoresPath(), HttpTestResponse{c.status, ""});
        std::optional<std::pair<bool, std::string>> got;
        // The quotes in the name check the escaping: the body is parsed again below and must give
        // the same name.
        board.submitScore(kBoard, {"u1", "Vega \"the\" Ace"}, 77000, [&](bool ok, std::string e) { got.emplace(ok, e); });
        pump([&] { return got.has_value(); });
        EXPECT_EQ(got->first, c.ok) << got->second;
        // The error text is empty exactly when the submission succeeded.
        EXPECT_EQ(got->second.empty(), c.ok);
        // The server keeps the requests of both rounds, so the latest is the one to look at.
        EXPECT_EQ(json::parse(server.requests().back().body),
                  json({{"userId", "u1"}, {"userName", "Vega \"the\" Ace"}, {"value", 77000}}));
    }
}
