#include "services/components.h"

#include "services/ads/gdpr_check.h"
#include "services/online/get_scores.h"
#include "services/online/gg_ps.h"
#include "services/online/leaderboard_screen.h"
#include "platform/core/registry.h"

namespace sf {

void registerServicesComponents(Registry& r) {
    r.add<GDPRCheck>("GDPRCheck");
    r.add<LeaderboardScreen>("LeaderboardScreen");
    r.add<getScores>("getScores");
    r.add<ggPS>("ggPS");
}

}  // namespace sf
