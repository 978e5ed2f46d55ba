/*
 * Keeps the boards and profiles in memory as the working copy and mirrors them to one JSON file.
 * The constructor loads the file, or moves a damaged one aside; if that move fails, blocked_ is
 * set and every later save() is refused. Loads answer from memory, while a submit changes memory,
 * writes the whole document and then reports. Answers are posted to queue_ and reach the caller at
 * the next poll(). Ranks come from list positions, so each board has to stay sorted, best first.
 */
#include "platform/leaderboard/local_leaderboard.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/storage/atomic_file.h"
#include "platform/storage/content_log.h"
#include "platform/storage/json_limits.h"

namespace sf {

namespace {

// Far beyond any real board; a larger file is damaged, and reading it whole could exhaust memory.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
// {"boards": {"id": [{"userId": ...}]}} is four deep.
constexpr size_t kMaxDepth = 8;

// "scores.json.corrupt-20260101T120000Z", with a count after it when that name is taken.
std::filesystem::path corruptName(const std::filesystem::path& file) {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{now - day};
    std::string stamp = fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", int(ymd.year()), unsigned(ymd.month()),
                                    unsigned(ymd.day()), hms.hours().count(), hms.minutes().count(),
                                    hms.seconds().count());
    std::filesystem::path name;
    for (int i = 0;; ++i) {
        name = file;
        name += ".corrupt-" + stamp + (i == 0 ? std::string() : fmt::format("-{}", i));
        std::error_code ec;
        // The status is taken without following links, so a dangling symlink counts as a taken
        // name too.
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
    }
}

}  // namespace

std::string formatScore(std::int64_t value) {
    // Through the unsigned magnitude, so the lowest value has a positive counterpart.
    const bool negative = value < 0;
    // Negating after the conversion wraps instead of overflowing: the lowest value,
    // -9223372036854775808, gives 9223372036854775808.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: of the 7 digits in 1234567,
        // before index 1 (6 left) and index 4 (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

LocalLeaderboard::LocalLeaderboard(std::filesystem::path file, std::map<std::string, std::string> titles)
    : file_(std::move(file)), titles_(std::move(titles)) {
    load();
}

// Any entry that does not read marks the whole file as damaged: a half-read board would be
// written back without the rest at the next submit.
void LocalLeaderboard::load() {
    removeInterruptedWrite(file_);
    std::string error;
    std::optional<std::string> text = readKeptFile(file_, kMaxFileBytes, "a scores file", error);
    if (!text) return;  // first run
    // Text that comes with an error is not parsed; the file goes straight to being set aside.
    if (error.empty()) {
        try {
            const nlohmann::json j = nlohmann::json::parse(*text);
            if (auto deep = tooDeep(j, kMaxDepth)) throw std::runtime_error("nested too deep at " + shortPointer(*deep));
            // Both parts are read into locals and moved into the members at the end, so an entry
            // that throws halfway leaves the members empty.
            std::map<std::string, std::vector<Entry>> boards;
            for (const auto& [id, list] : j.at("boards").items()) {
                auto& entries = boards[id];
                for (const auto& s : list) entries.push_back({s.at("userId").get<std::string>(), s.at("value").get<std::int64_t>()});
                // The file's order is not relied on. The stable sort keeps equal scores as they
                // were written, so ties survive a restart in order of arrival.
                std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.value > b.value; });
            }
            std::map<std::string, std::string> profiles;
            for (const auto& [id, name] : j.at("profiles").items()) profiles[id] = name.get<std::string>();
            boards_ = std::move(boards);
            profiles_ = std::move(profiles);
            return;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    const std::filesystem::path aside = corruptName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        // Nothing clears this again, so the unreadable file stays untouched for the life of this
        // object while scores go on in memory.
        blocked_ = fmt::format("{} is unreadable and could not be set aside", file_.string());
        contentLog(fmt::format("leaderboard: {} is unreadable ({}) and could not be set aside as {} ({}); "
                               "scores are not saved this run",
                               file_.string(), error, aside.string(), ec.message()));
    } else {
        contentLog(fmt::format("leaderboard: {} is unreadable ({}); kept as {}, starting with an empty board",
                               file_.string(), error, aside.string()));
    }
}

// Writes everything, not just the change. On false, `error` says why.
bool LocalLeaderboard::save(std::string& error) {
    if (!blocked_.empty()) {
        error = blocked_;
        return false;
    }
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [id, entries] : boards_) {
        nlohmann::json& list = boards[id] = nlohmann::json::array();
        for (const Entry& e : entries) list.push_back({{"userId", e.userId}, {"value", e.value}});
    }
    const nlohmann::json doc = {{"boards", boards}, {"profiles", profiles_}};
    return writeFileAtomic(file_, doc.dump(1), error);
}

void LocalLeaderboard::loadScores(const std::string& leaderboardId, int maxCount, ScoresDone done) {
    Leaderboard board;
    board.id = leaderboardId;
    auto title = titles_.find(leaderboardId);
    board.title = title == titles_.end() ? leaderboardId : title->second;
    if (auto it = boards_.find(leaderboardId); it != boards_.end()) {
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge size.
        const size_t n = std::min(it->second.size(), size_t(std::max(maxCount, 0)));
        for (size_t i = 0; i < n; ++i) {
            const Entry& e = it->second[i];
            // The rank is the position, so ties get different ranks: 50, 40, 40 are 1, 2, 3.
            board.scores.push_back({e.userId, e.value, formatScore(e.value), int(i) + 1});
        }
    }
    // The board is a copy made at the call; a submit before the next poll() does not show in it.
    // The lambda is mutable so that the board can be moved out.
    queue_.post([done = std::move(done), board = std::move(board)]() mutable { done(true, std::move(board), {}); });
}

void LocalLeaderboard::loadUsers(const std::vector<std::string>& userIds, UsersDone done) {
    std::vector<LeaderboardProfile> found;
    for (const std::string& id : userIds) {
        auto it = profiles_.find(id);
        // An id asked for twice is answered once, at its first place.
        const bool seen = std::any_of(found.begin(), found.end(), [&](const LeaderboardProfile& p) { return p.id == id; });
        if (it != profiles_.end() && !seen) found.push_back({id, it->second});
    }
    queue_.post([done = std::move(done), found = std::move(found)]() mutable { done(std::move(found)); });
}

void LocalLeaderboard::submitScore(const std::string& leaderboardId, const LeaderboardProfile& user,
                                   std::int64_t value, SubmitDone done) {
    // Moves `done` out of the parameter, so it may run once per submit; each path below calls it
    // once and ends. An empty callback is allowed here.
    auto answer = [this, &done](bool ok, std::string error) {
        queue_.post([done = std::move(done), ok, error = std::move(error)]() mutable {
            if (done) done(ok, std::move(error));
        });
    };
    if (leaderboardId.empty() || user.id.empty()) return answer(false, "a score needs a leaderboard and a user id");

    bool changed = false;
    auto name = profiles_.find(user.id);
    // A new name is kept and saved even when the score does not beat the old one.
    if (name == profiles_.end() || name->second != user.userName) {
        profiles_[user.id] = user.userName;
        changed = true;
    }
    auto& entries = boards_[leaderboardId];
    auto mine = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.userId == user.id; });
    // An equal score is no improvement: the user keeps the earlier place and nothing is written
    // for it.
    if (mine == entries.end() || mine->value < value) {
        // Erased before the search below, because erasing invalidates iterators. With A 50, B 40,
        // C 30, a 40 from C first leaves A, B; no entry is below 40, so C goes in after B.
        if (mine != entries.end()) entries.erase(mine);
        // After every equal score: who reached it first stays ahead.
        auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.value < value; });
        entries.insert(at, {user.id, value});
        changed = true;
    }
    std::string error;
    if (changed && !save(error)) {
        contentLog(fmt::format("leaderboard: could not save {}: {}", file_.string(), error));
        return answer(false, error);
    }
    answer(true, {});
}

}  // namespace sf
