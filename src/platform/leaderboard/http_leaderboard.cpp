/*
 * Turns leaderboard calls into HTTP requests and their JSON replies into boards and profiles. A
 * call that needs no request posts its answer to local_, which poll() drains; the others are
 * answered from the HTTP client's completion. There the body goes through parse() and the small
 * field readers, which throw BadReply at the first thing out of shape, and the completion turns
 * that into a failure or an empty list. The completions capture copies and not the provider
 * itself, so they do not touch its members.
 */
#include "platform/leaderboard/http_leaderboard.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/net/url.h"
#include "platform/storage/json_limits.h"

namespace sf {

namespace {

using nlohmann::json;

constexpr size_t kMaxDepth = 4;  // {"scores": [{"userId": ...}]} is three deep
constexpr size_t kMaxText = 256;
constexpr int kMaxCount = 1000;

// A reply of the wrong shape.
struct BadReply : std::runtime_error {
    using std::runtime_error::runtime_error;
};

json parse(const std::string& body) {
    // With exceptions off, bad JSON comes back as a discarded value, which has to be tested before
    // any other use.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded()) throw BadReply("not JSON");
    if (tooDeep(j, kMaxDepth)) throw BadReply("nested too deep");
    if (!j.is_object()) throw BadReply("not an object");
    return j;
}

// `obj` must already be known to be an object, as parse() and the list loops check. The result
// points into it, so the parsed document has to outlive the reference.
const json& member(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) throw BadReply(std::string("no \"") + key + "\"");
    return *it;
}

std::string text(const json& obj, const char* key) {
    const json& v = member(obj, key);
    if (!v.is_string()) throw BadReply(std::string("\"") + key + "\" is not a string");
    std::string s = v.get<std::string>();
    if (s.size() > kMaxText) throw BadReply(std::string("\"") + key + "\" is too long");
    return s;
}

std::int64_t whole(const json& obj, const char* key) {
    const json& v = member(obj, key);
    // The library stores large positive numbers as unsigned and counts them as integers too.
    // 9223372036854775808 would pass the first test and turn negative in the conversion, so it is
    // refused here.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX)))
        throw BadReply(std::string("\"") + key + "\" is not a whole number of 64 bits");
    return v.get<std::int64_t>();
}

const json& list(const json& obj, const char* key) {
    const json& v = member(obj, key);
    if (!v.is_array()) throw BadReply(std::string("\"") + key + "\" is not a list");
    return v;
}

Leaderboard readBoard(const std::string& id, const std::string& body, int maxCount) {
    json j = parse(body);
    Leaderboard b;
    b.id = id;
    b.title = text(j, "title");
    for (const json& s : list(j, "scores")) {
        // Entries past the count are not looked at, so a fault in one of them does not refuse the
        // board.
        if (int(b.scores.size()) == maxCount) break;
        if (!s.is_object()) throw BadReply("a score is not an object");
        const std::int64_t rank = whole(s, "rank");
        // The upper bound, 1073741824, keeps the narrowing to int below exact.
        if (rank < 1 || rank > std::int64_t(1) << 30) throw BadReply("a rank is out of range");
        b.scores.push_back({text(s, "userId"), whole(s, "value"), text(s, "formatted"), int(rank)});
    }
    return b;
}

std::vector<LeaderboardProfile> readProfiles(const std::string& body, const std::set<std::string>& asked) {
    json j = parse(body);
    std::vector<LeaderboardProfile> out;
    for (const json& p : list(j, "profiles")) {
        if (!p.is_object()) throw BadReply("a profile is not an object");
        LeaderboardProfile profile{text(p, "id"), text(p, "userName")};
        if (asked.count(profile.id)) out.push_back(std::move(profile));  // only what was asked for
    }
    return out;
}

bool validId(const std::string& id) { return !id.empty() && id.size() <= kMaxText; }

}  // namespace

// Trailing slashes go because the paths added later start with one: "/api//" becomes "/api", and
// the scores path "/api/leaderboards/...".
HttpLeaderboard::HttpLeaderboard(HttpClient& http, std::string baseUrl) : http_(http), base_(std::move(baseUrl)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

std::string HttpLeaderboard::scoresUrl(const std::string& leaderboardId) const {
    return base_ + "/leaderboards/" + percentEncode(leaderboardId) + "/scores";
}

void HttpLeaderboard::loadScores(const std::string& leaderboardId, int maxCount, ScoresDone done) {
    // An empty id would leave a hole in the path. The refusal goes through the queue because a
    // callback must not run inside the call.
    if (!validId(leaderboardId)) {
        local_.post([done = std::move(done)] { done(false, {}, "leaderboard: no such leaderboard id"); });
        return;
    }
    // The clamped count is both sent and captured, so a server that returns more than asked is
    // still cut off. A negative count becomes 0 and gives a board with a title and no scores.
    maxCount = std::clamp(maxCount, 0, kMaxCount);
    http_.get(scoresUrl(leaderboardId) + "?max=" + std::to_string(maxCount),
              [id = leaderboardId, maxCount, done = std::move(done)](HttpResponse r) {
                  if (!r.ok) return done(false, {}, r.error);
                  try {
                      return done(true, readBoard(id, r.body, maxCount), "");
                  } catch (const BadReply& e) {
                      // BadReply is private to this file, so an exception thrown by `done` itself
                      // is not taken for a bad reply and does not lead to a second call.
                      return done(false, {}, "leaderboard: the scores reply was refused: " + std::string(e.what()));
                  }
              });
}

void HttpLeaderboard::loadUsers(const std::vector<std::string>& userIds, UsersDone done) {
    if (userIds.empty()) {
        local_.post([done = std::move(done)] { done({}); });
        return;
    }
    std::set<std::string> asked(userIds.begin(), userIds.end());
    // With the replace handler, text that is not valid UTF-8 is sent with replacement characters;
    // the default handler would throw.
    http_.post(base_ + "/users:lookup", json{{"ids", userIds}}.dump(-1, ' ', false, json::error_handler_t::replace),
               "application/json", [asked = std::move(asked), done = std::move(done)](HttpResponse r) {
                   // The seam has no failure for profiles: the board is shown without the names.
                   if (!r.ok) {
                       log::info(r.error);
                       return done({});
                   }
                   try {
                       return done(readProfiles(r.body, asked));
                   } catch (const BadReply& e) {
                       log::info("leaderboard: the profiles reply was refused: " + std::string(e.what()));
                       return done({});
                   }
               });
}

void HttpLeaderboard::submitScore(const std::string& leaderboardId, const LeaderboardProfile& user,
                                  std::int64_t value, SubmitDone done) {
    if (!validId(leaderboardId)) {
        local_.post([done = std::move(done)] { done(false, "leaderboard: no such leaderboard id"); });
        return;
    }
    json body{{"userId", user.id}, {"userName", user.userName}, {"value", value}};
    // The reply's body is not read: the client's ok flag and error text are the whole answer.
    http_.post(scoresUrl(leaderboardId), body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json",
               [done = std::move(done)](HttpResponse r) { done(r.ok, r.error); });
}

void HttpLeaderboard::poll() { local_.drain(); }

}  // namespace sf
