/*
 * Adds the service component classes to the registry, each under a text name.
 */
#include "services/components.h"

#include "services/ads/admanager.h"
#include "services/ads/admgr.h"
#include "services/ads/gdpr_check.h"
#include "services/online/app_update.h"
#include "services/online/get_scores.h"
#include "services/online/gg_ps.h"
#include "services/online/leaderboard_screen.h"
#include "services/online/version_checker.h"
#include "platform/core/registry.h"

namespace sf {

void registerServicesComponents(Registry& r) {
    // Content finds a class by this string, so the spelling and case must stay even if the C++
    // class is renamed.
    r.add<Admanager>("Admanager");
    r.add<Admgr>("Admgr");
    r.add<AppUpdate>("AppUpdate");
    r.add<GDPRCheck>("GDPRCheck");
    r.add<LeaderboardScreen>("LeaderboardScreen");
    r.add<getScores>("getScores");
    r.add<ggPS>("ggPS");
    r.add<VersionChecker>("VersionChecker");
}

}  // namespace sf
