/*
 * Writes small sprite files into a temporary folder and checks what loadSpriteFolder returns or
 * which error it throws. Sheets are named by their path below the folder without the extension,
 * and errors begin with the path of the entry at fault. The last test loads the project's own
 * sprites and looks up their animations in an atlas.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/atlas.h"
#include "platform/render/sprite_sheet.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

class SpriteFolder : public testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests do not share a folder.
        dir_ = fs::path(testing::TempDir()) /
               ("sprites_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left; stray sprites would change the counts and
        // errors.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << text;
    }
    // Returns the message of a SpriteError, or a marker text when loading succeeds, so a missing
    // error shows up as a plain mismatch. Other exceptions pass through and fail the test.
    std::string errorOf() {
        try {
            loadSpriteFolder(dir_);
        } catch (const SpriteError& e) {
            return e.what();
        }
        return "(no error)";
    }
    fs::path dir_;
};

constexpr const char* kOnePixel = "size 1 1\npalette\n x #ffffff\nframe\nx\n";

TEST_F(SpriteFolder, LoadsEverySpriteFileRecursivelyInNameOrder) {
    // Written out of order on purpose: the result must follow the names, not the order of
    // creation.
    write("ship.sprite", kOnePixel);
    write("enemies/e2.sprite", kOnePixel);
    write("enemies/e1.sprite", "size 2 1\npalette\n x #ffffff\nanim fly 8 loop\nframe\nxx\n");
    write("notes.txt", "not a sprite");
    write("enemies/e1.sprite.bak", "size broken");
    const auto sheets = loadSpriteFolder(dir_);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, "enemies/e1");
    EXPECT_EQ(sheets[0].width, 2);
    EXPECT_EQ(sheets[0].anims[0].name, "fly");
    EXPECT_EQ(sheets[1].name, "enemies/e2");
    EXPECT_EQ(sheets[2].name, "ship");
}

TEST_F(SpriteFolder, ErrorsNameTheFileAndLine) {
    write("a.sprite", kOnePixel);
    write("bosses/big.sprite", "size 2 1\npalette\n x #ffffff\nframe\nx\n");
    EXPECT_EQ(errorOf(), (dir_ / "bosses/big.sprite").generic_string() + ":5: row has 1 character, expected 2");
}

TEST_F(SpriteFolder, UnreadableEntriesAreErrorsNamingThem) {
    // The link's target does not exist, so the entry is listed in the folder but cannot be opened.
    fs::create_symlink(dir_ / "missing", dir_ / "dangling.sprite");
    EXPECT_EQ(errorOf().rfind((dir_ / "dangling.sprite").generic_string() + ": cannot read", 0), 0u) << errorOf();
}

TEST_F(SpriteFolder, ColonInAFileNameIsRejected) {
    write("odd:name.sprite", kOnePixel);
    EXPECT_EQ(errorOf(), (dir_ / "odd:name.sprite").generic_string() + ": sprite name 'odd:name' cannot contain ':'");
}

TEST_F(SpriteFolder, MissingFolderIsAClearError) {
    fs::remove_all(dir_);
    EXPECT_EQ(errorOf(), dir_.generic_string() + ": sprite folder not found");
}

TEST(ContentSprites, RealFolderLoadsAndPacks) {
    const fs::path dir = fs::path(SF_SOURCE_DIR) / "content/sprites";
    std::error_code ec;
    // With the error code these calls return instead of throwing, so a missing folder leads to a
    // skip.
    if (!fs::is_directory(dir, ec) || fs::is_empty(dir, ec)) GTEST_SKIP() << "content/sprites is empty or missing";
    const auto sheets = loadSpriteFolder(dir);
    const Atlas atlas = Atlas::build(sheets);
    for (const auto& s : sheets)
        for (const auto& a : s.anims) {
            // Animations are looked up as sheet:animation, so a colon inside either name would
            // make the key ambiguous.
            const AtlasAnim* found = atlas.findAnim(s.name + ":" + a.name);
            ASSERT_NE(found, nullptr) << s.name << ":" << a.name;
            EXPECT_EQ(found->frames.size(), a.frames.size());
        }
}

}  // namespace
}  // namespace sf
