#pragma once
// The build's online settings, content/settings/online.json:
//   {"versionUrl": "https://.../version.txt", "leaderboardUrl": "https://.../api",
//    "connectTimeoutMs": 5000, "totalTimeoutMs": 10000, "maxBodyBytes": 65536, "maxRedirects": 3}
// Every key may be left out (its default stays); an empty address turns that service off.
#include <filesystem>
#include <string>

#include "platform/net/http_client.h"

namespace sf {

struct OnlineSettings {
    std::string versionUrl;      // the published version text
    std::string leaderboardUrl;  // the leaderboard server's base address; empty: no server
    HttpLimits limits;
};

// Defaults when the file is absent; ContentError naming the file and key for anything malformed,
// an unknown key, a value out of range or an address that is not http or https.
OnlineSettings loadOnlineSettings(const std::filesystem::path& contentRoot);

}  // namespace sf
