// The build's online settings file: defaults when absent, and a clear refusal of anything wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/registry.h"
#include "platform/net/online_settings.h"

using namespace sf;
namespace fs = std::filesystem;

namespace {

// A content root holding only a settings folder, removed again when the object goes. The process
// id in the name keeps test processes running side by side apart.
struct SettingsDir {
    fs::path root = fs::temp_directory_path() / ("sf-online-" + std::to_string(::getpid()));
    SettingsDir() { fs::create_directories(root / "settings"); }
    ~SettingsDir() { fs::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the loader opens it.
    void write(const std::string& text) { std::ofstream(root / "settings" / "online.json") << text; }
};

}  // namespace

TEST(OnlineSettings, AbsentFileGivesDefaultsAndTheShippedFileReads) {
    SettingsDir d;
    OnlineSettings s = loadOnlineSettings(d.root);
    EXPECT_EQ(s.versionUrl, "");
    EXPECT_EQ(s.limits.maxBodyBytes, HttpLimits{}.maxBodyBytes);

    // Reads the real file from the source tree, so a mistake in the shipped settings fails here.
    OnlineSettings shipped = loadOnlineSettings(fs::path(SF_SOURCE_DIR) / "content");
    EXPECT_EQ(shipped.versionUrl.rfind("https://", 0), 0u);
}

TEST(OnlineSettings, ReadsEveryKey) {
    SettingsDir d;
    d.write(R"({"versionUrl": "http://127.0.0.1:8080/v.txt", "leaderboardUrl": "https://lb.example/api",
                "connectTimeoutMs": 1500, "totalTimeoutMs": 4000, "maxBodyBytes": 1024, "maxRedirects": 0})");
    OnlineSettings s = loadOnlineSettings(d.root);
    EXPECT_EQ(s.versionUrl, "http://127.0.0.1:8080/v.txt");
    EXPECT_EQ(s.leaderboardUrl, "https://lb.example/api");
    EXPECT_EQ(s.limits.connectTimeoutMs, 1500);
    EXPECT_EQ(s.limits.totalTimeoutMs, 4000);
    EXPECT_EQ(s.limits.maxBodyBytes, 1024u);
    // Zero is a valid redirect limit, although the next test has it refused as a total timeout.
    EXPECT_EQ(s.limits.maxRedirects, 0);
}

TEST(OnlineSettings, RefusesWhatIsWrongNamingTheKey) {
    struct Case { const char* text; const char* message; };
    // The last case differs from a known key only in the capitals of "URL", so keys must match
    // exactly and a misspelt one is refused, not ignored.
    for (Case c : {Case{"[1]", "expected an object"}, Case{"{", "not valid JSON"},
                   Case{R"({"versionUrl": "file:///etc/passwd"})", "versionUrl: not an http or https address"},
                   Case{R"({"leaderboardUrl": 3})", "leaderboardUrl: expected a string"},
                   Case{R"({"totalTimeoutMs": 0})", "totalTimeoutMs: 0 is outside"},
                   Case{R"({"maxBodyBytes": 1.5})", "maxBodyBytes: expected a whole number"},
                   Case{R"({"maxBodyBytes": -1})", "maxBodyBytes: -1 is outside"},
                   Case{R"({"versionURL": ""})", "versionURL: unknown key"}}) {
        // Every round has the same path, so each relies on the previous round's destructor having
        // cleared it.
        SettingsDir d;
        d.write(c.text);
        try {
            loadOnlineSettings(d.root);
            // Reached only when the loader returned without throwing.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ContentError& e) {
            // The message must give the path as content/settings/online.json even though the root
            // here is a temporary folder.
            EXPECT_NE(std::string(e.what()).find(std::string("content/settings/online.json: ") + c.message),
                      std::string::npos) << e.what();
        }
    }
}
