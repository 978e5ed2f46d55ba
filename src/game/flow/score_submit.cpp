#include "game/flow/score_submit.h"

#include <fmt/format.h>

#include "game/flow/pref_keys.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/date_time.h"
#include "platform/storage/prefs.h"
#include "services/online/get_scores.h"

namespace sf::game {

namespace {

// Spreads the bits of the moment the id is made over all 64. The game's clock is the source,
// not a random device: headless runs fix that clock, so their traces stay the same run to run.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

LeaderboardProfile localPlayer(Prefs& prefs) {
    std::string id = prefs.getString(prefkey::playerId);
    if (id.empty()) {
        id = fmt::format("p{:016x}", mix(std::uint64_t(nowUtcTicks())));
        prefs.setString(prefkey::playerId, id);
        prefs.flush();  // one id for this player, even if the run ends without a clean quit
    }
    return {id, kPlayerName};
}

void submitBestScore(World& world) {
    auto* service = world.service<LeaderboardService>();
    Prefs* prefs = world.service<Prefs>();
    if (!service || !prefs || !prefs->has(prefkey::HiScore)) return;
    const std::int64_t best = prefs->getInt(prefkey::HiScore);
    service->submitScore(kTopRankedPlayers, localPlayer(*prefs), best, [best](bool ok, std::string error) {
        if (ok) log::info(fmt::format("leaderboard: best score {} sent", best));
        else log::info("leaderboard: best score not sent: " + error);
    });
}

}  // namespace sf::game
