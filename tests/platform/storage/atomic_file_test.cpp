/*
 * Exercises the atomic file write and its clean-up against real temporary folders. A write goes to
 * a hidden temporary beside the target and is then renamed over it; the beforeRename hook lets a
 * test look at the folder at that moment and, by returning false, abandon the write. Nearly every
 * case ends by listing the folder, since a stray temporary or mark counts as a failure just as
 * wrong contents do. The last cases plant leftovers by hand to check which of them the two removal
 * functions take.
 */
#include "platform/storage/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include "platform/storage/storage_test_support.h"

namespace sf {
namespace {

using test::filesIn;
using test::readFile;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(AtomicFile, ReplacesTheTargetAndLeavesNothingElse) {
    TempDir dir;
    test::writeFile(dir / "f.json", "old");
    std::string error;
    ASSERT_TRUE(writeFileAtomic(dir / "f.json", "new contents", error)) << error;
    EXPECT_EQ(readFile(dir / "f.json"), "new contents");
    EXPECT_THAT(filesIn(dir.path()), ElementsAre("f.json"));
    // The mask drops the file type bits from st_mode, leaving the permissions: read and write for
    // the owner, nothing for others.
    struct stat st {};
    ASSERT_EQ(::stat((dir / "f.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "preferences are private to the user";
}

TEST(AtomicFile, TheTemporarySitsBesideTheTargetUntilTheRename) {
    TempDir dir;
    test::writeFile(dir / "f.json", "old");
    std::filesystem::path temp;
    AtomicWriteHooks hooks;
    // Runs once the temporary is complete but before the target changes, so both the new and the
    // old contents can be read here.
    hooks.beforeRename = [&](const std::filesystem::path& t) {
        temp = t;
        EXPECT_EQ(readFile(t), "new");
        EXPECT_EQ(readFile(dir / "f.json"), "old");
        return false;
    };
    std::string error;
    EXPECT_FALSE(writeFileAtomic(dir / "f.json", "new", error, hooks));
    EXPECT_EQ(temp.parent_path(), dir.path()) << "a rename is only atomic within one file system";
    EXPECT_THAT(error, HasSubstr("abandoned"));
    EXPECT_EQ(readFile(dir / "f.json"), "old");
    // Abandoning the write also removes the temporary.
    EXPECT_THAT(filesIn(dir.path()), ElementsAre("f.json"));
}

// A bare name is written in the working folder; the buffers a write keeps do not leak into the next.
TEST(AtomicFile, BareNamesAndLongerThenShorterPathsEachLandWhereTheySay) {
    TempDir dir;
    // The working folder belongs to the whole process, so it is put back straight after the one
    // write that needs it. That write uses EXPECT, not ASSERT: an early return would leave later
    // tests in this folder.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::string error;
    EXPECT_TRUE(writeFileAtomic("bare.json", "b", error)) << error;
    std::filesystem::current_path(cwd);
    std::filesystem::create_directories(dir / "a-much-longer-folder-name");
    EXPECT_TRUE(writeFileAtomic(dir / "a-much-longer-folder-name" / "long-file-name.json", "l", error))
        << error;
    // The short path comes after the long one on purpose: a tail left over from the longer path
    // would give this file a wrong name or place.
    EXPECT_TRUE(writeFileAtomic(dir / "s", "s", error)) << error;
    EXPECT_EQ(readFile(dir / "bare.json"), "b");
    EXPECT_EQ(readFile(dir / "a-much-longer-folder-name" / "long-file-name.json"), "l");
    EXPECT_EQ(readFile(dir / "s"), "s");
    EXPECT_THAT(filesIn(dir.path()), ElementsAre("a-much-longer-folder-name", "bare.json", "s"));
    EXPECT_THAT(filesIn(dir / "a-much-longer-folder-name"), ElementsAre("long-file-name.json"));
}

TEST(AtomicFile, AMissingFolderIsAnError) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(writeFileAtomic(dir / "no" / "f.json", "x", error));
    // The message names the folder, which the write does not create.
    EXPECT_THAT(error, HasSubstr((dir / "no").string()));
}

// The names a write makes are built in fixed room: a name just inside what the system takes is
// written whole, and one past it (put together on the heap) is refused with the folder named.
TEST(AtomicFile, NamesUpToTheSystemsLimitAreWrittenAndLongerOnesRefused) {
    TempDir dir;
    // Beside a target the write makes names up to 9 characters longer: a dot in front and
    // ".writing" behind. With a PATH_MAX of 4096 the first case has 4086 characters, so its mark
    // has 4095 and just fits with the closing null.
    const struct {
        std::size_t length;
        bool written;
    } cases[] = {{PATH_MAX - 10, true}, {PATH_MAX + 200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::filesystem::path folder = dir / std::to_string(c.length);
        while (c.length - folder.native().size() > 220) folder /= std::string(200, 'd');
        // A folder for the refused case may itself be too long to create, and create_directories
        // would throw.
        if (c.written) std::filesystem::create_directories(folder);
        // Each pass of the loop adds 201 characters, a separator and 200 letters, and it stops
        // with 20 to 220 left. Less one separator, the name gets 19 to 219, short enough for one
        // path component even with the write's additions.
        const std::string name(c.length - folder.native().size() - 1, 'f');
        const std::filesystem::path file = folder / name;
        ASSERT_EQ(file.native().size(), c.length);
        std::string error;
        EXPECT_EQ(writeFileAtomic(file, "x", error), c.written) << error;
        if (c.written) {
            EXPECT_EQ(readFile(file), "x");
            EXPECT_THAT(filesIn(folder), ElementsAre(name));
        } else {
            EXPECT_THAT(error, HasSubstr("cannot create a temporary file in " + folder.string() + ": "));
        }
    }
}

TEST(AtomicFile, ARenameOntoAFolderFailsAndCleansUp) {
    TempDir dir;
    // A plain file cannot be renamed onto a folder, so the write gets as far as its last step and
    // fails there.
    std::filesystem::create_directories(dir / "f.json" / "inside");
    std::string error;
    EXPECT_FALSE(writeFileAtomic(dir / "f.json", "x", error));
    EXPECT_THAT(error, HasSubstr("rename"));
    EXPECT_THAT(filesIn(dir.path()), ElementsAre("f.json"));
}

TEST(AtomicFile, OnlyTheTargetsOwnLeftoverTemporariesAreRemoved) {
    TempDir dir;
    // A temporary is a dot, the target's name, a dot and exactly six letters or digits. Only the
    // first two dotted names fit; the others have five, seven or three characters, a hyphen,
    // another target or no leading dot.
    for (const char* name : {"f.json", ".f.json.a1B2c3", ".f.json.ZZZZZZ", ".f.json.a1B2c", ".f.json.a1B2c34",
                             ".f.json.a1-2c3", ".g.json.a1B2c3", "f.json.a1B2c3", ".f.json.bad"})
        test::writeFile(dir / name, "x");
    // The name fits the pattern, but a folder is not a temporary and has to stay.
    std::filesystem::create_directories(dir / ".f.json.dir123");
    EXPECT_EQ(removeStaleTemporaries(dir / "f.json"), 2);
    EXPECT_THAT(filesIn(dir.path()), ElementsAre(".f.json.a1-2c3", ".f.json.a1B2c", ".f.json.a1B2c34", ".f.json.bad",
                                                 ".f.json.dir123", ".g.json.a1B2c3", "f.json", "f.json.a1B2c3"));
    EXPECT_EQ(removeStaleTemporaries(dir / "none" / "f.json"), 0) << "a missing folder holds nothing to remove";
}

// A write marks the folder while it runs; a start looks for the mark and lists the folder only
// when a write was cut short.
TEST(AtomicFile, AWriteCutShortIsSweptAtTheNextStartAndOnlyThen) {
    TempDir dir;
    // "writing" has seven letters, so the mark itself can never pass for a temporary with its six.
    const std::filesystem::path mark = dir / ".f.json.writing";
    AtomicWriteHooks hooks;
    bool markedWhileWriting = false;
    hooks.beforeRename = [&](const std::filesystem::path&) {
        markedWhileWriting = std::filesystem::exists(mark);
        return false;
    };
    std::string error;
    EXPECT_FALSE(writeFileAtomic(dir / "f.json", "x", error, hooks));
    EXPECT_TRUE(markedWhileWriting);
    EXPECT_TRUE(writeFileAtomic(dir / "f.json", "x", error));
    EXPECT_THAT(filesIn(dir.path()), ElementsAre("f.json")) << "a finished write leaves no mark";

    test::writeFile(dir / ".f.json.a1B2c3", "x");
    EXPECT_EQ(removeInterruptedWrite(dir / "f.json"), 0) << "no mark: the folder is not looked through";
    // A mark planted by hand stands for a write that never finished. The sweep then returns 1,
    // counting the temporary but not the mark, though both are gone afterwards.
    test::writeFile(mark, "");
    EXPECT_EQ(removeInterruptedWrite(dir / "f.json"), 1);
    EXPECT_THAT(filesIn(dir.path()), ElementsAre("f.json"));
}

}  // namespace
}  // namespace sf
