/*
 * Runs defaultPrefsPath under controlled settings of XDG_DATA_HOME and HOME and checks the path it
 * returns, the folder it creates or the exception it throws. ScopedEnv sets or unsets the
 * variables and puts the old values back when a test ends, while TempDir gives the function a
 * scratch place to create folders in. The environment belongs to the whole process, so these tests
 * must not run beside threads that read it.
 */
#include "platform/storage/prefs_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>

#include "platform/storage/storage_test_support.h"

namespace sf {
namespace {

using test::ScopedEnv;
using test::TempDir;

struct Case {
    const char* what;
    std::optional<std::string> xdg;  // relative to the scratch folder unless it holds no '/'
    bool home;
    std::string org, app;
    std::string expected;  // relative to the scratch folder
};

TEST(DefaultPrefsPath, FollowsXdgDataHomeElseHomeAndCreatesTheFolder) {
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME wins", "/xdg", true, "Org", "Game", "xdg/Org/Game/prefs.json"},
        {"HOME when XDG_DATA_HOME is unset", std::nullopt, true, "Org", "Game",
         "home/.local/share/Org/Game/prefs.json"},
        {"an empty XDG_DATA_HOME counts as unset", "", true, "Org", "Game",
         "home/.local/share/Org/Game/prefs.json"},
        {"a relative XDG_DATA_HOME counts as unset", "rel", true, "Org", "Game",
         "home/.local/share/Org/Game/prefs.json"},
        {"no org folder when org is empty", "/xdg", true, "", "Game", "xdg/Game/prefs.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::optional<std::string> xdg = c.xdg;
        // A leading slash roots the value in the scratch folder: "/xdg" becomes the scratch path
        // followed by /xdg. "rel" is passed on unchanged, because the function has to see a
        // relative value.
        if (xdg && !xdg->empty() && xdg->front() == '/') xdg = dir.path().string() + *xdg;
        // An unset optional becomes a null pointer, which makes ScopedEnv remove the variable
        // instead of setting it to an empty text.
        ScopedEnv x("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
        ScopedEnv h("HOME", (dir.path() / "home").c_str());
        auto path = defaultPrefsPath(c.org, c.app);
        EXPECT_EQ(path, dir.path() / c.expected);
        ASSERT_TRUE(std::filesystem::is_directory(path.parent_path()));
        struct stat st {};
        ASSERT_EQ(::stat(path.parent_path().c_str(), &st), 0);
        // The mask drops the file type bits that st_mode also carries. Only the owner may have
        // access to the folder.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST(DefaultPrefsPath, RefusesNamesThatAreNotPlainFolders) {
    TempDir dir;
    ScopedEnv x("XDG_DATA_HOME", dir.path().c_str());
    for (auto [org, app] : std::vector<std::pair<std::string, std::string>>{
             {"Org", ""}, {"Org", ".."}, {"..", "Game"}, {"Org", "a/b"}, {"/abs", "Game"},
             {"Org", "."}}) {
        SCOPED_TRACE(org + " / " + app);
        EXPECT_THROW(defaultPrefsPath(org, app), std::runtime_error);
    }
    // The scratch folder is itself the data home, so an "Org" folder made before the app name was
    // checked would show up here.
    EXPECT_TRUE(test::filesIn(dir.path()).empty()) << "nothing may be created for a refused name";
}

TEST(DefaultPrefsPath, NeedsXdgDataHomeOrHome) {
    ScopedEnv x("XDG_DATA_HOME", nullptr);
    ScopedEnv h("HOME", nullptr);
    EXPECT_THROW(defaultPrefsPath("Org", "Game"), std::runtime_error);
}

TEST(DefaultPrefsPath, AFileInTheWayIsAClearError) {
    TempDir dir;
    test::writeFile(dir / "Org", "not a folder");
    ScopedEnv x("XDG_DATA_HOME", dir.path().c_str());
    try {
        defaultPrefsPath("Org", "Game");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Org"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace sf
