/*
 * Tests Resources, which serves text files below a root folder under addresses that leave out the
 * .xml or .txt ending. The fixture builds a small tree in a scratch folder, and the tests compare
 * loadFolder, which lists one folder with its texts, with load, which fetches a single text.
 * Something missing gives an empty result, while an ambiguous, oversized or forbidden address
 * throws ResourceError.
 */
#include "platform/storage/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/storage/storage_test_support.h"

namespace sf {
namespace {

using test::TempDir;
using test::writeFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ResourcesTest : public ::testing::Test {
protected:
    // The Resources object is made before any file exists, so the tests rely on it looking at the
    // disk when it is called.
    ResourcesTest() : res(dir / "resources") {
        const auto root = dir / "resources";
        writeFile(root / "XMLVectorResource/Classic/dive2.xml", "two");
        writeFile(root / "XMLVectorResource/Classic/dive10.xml", "ten");
        writeFile(root / "XMLVectorResource/Classic/Zed.txt", "zed");
        writeFile(root / "XMLVectorResource/Classic/plain", "plain");
        writeFile(root / "XMLVectorResource/Classic/note.json", "{}");
        writeFile(root / "XMLVectorResource/Classic/.dive2.xml.swp", "editor litter");
        writeFile(root / "XMLVectorResource/Classic/deeper/inner.xml", "not listed");
        writeFile(root / "XMLVectorResource/Classic/empty.xml", "");
        writeFile(root / "top.txt", "top");
        writeFile(dir / "secret.txt", "outside the root");
    }
    // Must stay declared before res: members are built in order of declaration, and res takes its
    // root from dir.
    TempDir dir;
    Resources res;
};

std::vector<std::string> names(const std::vector<TextResource>& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r.name);
    return out;
}

TEST_F(ResourcesTest, FolderListsItsFilesByNameWithoutExtensions) {
    const auto list = res.loadFolder("XMLVectorResource/Classic");
    const std::string p = "XMLVectorResource/Classic/";
    // The order is by byte value: the capital in "Zed" comes before the small letters, and
    // "dive10" precedes "dive2" because '1' is less than '2'. Endings other than .xml and .txt
    // stay in the name, as in "note.json".
    EXPECT_THAT(names(list), ElementsAre(p + "Zed", p + "dive10", p + "dive2", p + "empty",
                                         p + "note.json", p + "plain"));
    EXPECT_EQ(list[1].text, "ten");
    EXPECT_EQ(list[2].text, "two");
    EXPECT_EQ(list[3].text, "");
    EXPECT_EQ(res.loadFolder("./XMLVectorResource//Classic/"), list);
    // Each listed name must work as an address for load and give the same text.
    for (const auto& r : list) EXPECT_EQ(res.load(r.name), r.text) << r.name;
}

TEST_F(ResourcesTest, RootAndMissingFolders) {
    EXPECT_THAT(names(res.loadFolder("")), ElementsAre("top"));
    EXPECT_TRUE(res.loadFolder("SpecialAttack/").empty());
    EXPECT_TRUE(Resources(dir / "nowhere").loadFolder("").empty());
}

TEST_F(ResourcesTest, LoadAddressesWithoutTheExtension) {
    EXPECT_EQ(res.load("XMLVectorResource/Classic/dive2"), "two");
    EXPECT_EQ(res.load("top"), "top");
    // The file goes by "dive2" alone, so its full file name is not a second address for it.
    EXPECT_EQ(res.load("XMLVectorResource/Classic/dive2.xml"), std::nullopt);
    EXPECT_EQ(res.load("XMLVectorResource/Classic/missing"), std::nullopt);
    EXPECT_EQ(res.load("XMLVectorResource/Classic/deeper"), std::nullopt);
    EXPECT_EQ(res.load("XMLVectorResource/Classic/.dive2.xml.swp"), std::nullopt);
    EXPECT_EQ(res.load(""), std::nullopt);
}

TEST_F(ResourcesTest, TwoFilesForOneResourceAreAnError) {
    // Both files shorten to "dup/a". Neither takes precedence, so listing the folder and loading
    // the name both throw.
    writeFile(dir / "resources/dup/a.xml", "x");
    writeFile(dir / "resources/dup/a.txt", "t");
    EXPECT_THROW(res.loadFolder("dup"), ResourceError);
    EXPECT_THROW(res.load("dup/a"), ResourceError);
}

TEST_F(ResourcesTest, AddressesThatLeaveTheRootAreRefused) {
    struct Case {
        std::string address;
        std::string reason;
    };
    // Any ".." is refused, even in "a/..", which would end at the root itself. The second address
    // would reach the real secret.txt beside the root. The length of 17 keeps the part after the
    // NUL, which a C string would lose.
    const std::vector<Case> cases = {
        {"../secret", ".."},
        {"XMLVectorResource/../../secret", ".."},
        {"..", ".."},
        {"a/..", ".."},
        {(dir / "secret").string(), "absolute"},
        {"/", "absolute"},
        {std::string("top\0/../../secret", 17), "NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Both ways in must refuse the address, since each takes one from the caller.
        for (bool folder : {false, true}) {
            try {
                if (folder) res.loadFolder(c.address);
                else res.load(c.address);
                ADD_FAILURE() << "not refused";
            } catch (const ResourceError& e) {
                EXPECT_THAT(e.what(), HasSubstr(c.reason));
            }
        }
    }
}

TEST_F(ResourcesTest, AFileNamedAsAFolderAndAnOversizedFileAreErrors) {
    EXPECT_THROW(res.loadFolder("top.txt"), ResourceError);
    const auto huge = dir / "resources/huge.txt";
    writeFile(huge, "");
    // 16u << 20 is 16777216 bytes, or 16 MiB, and the file is one byte longer.
    std::filesystem::resize_file(huge, (16u << 20) + 1);  // sparse: costs no disk
    try {
        res.load("huge");
        ADD_FAILURE() << "an oversized file was read";
    } catch (const ResourceError& e) {
        EXPECT_THAT(e.what(), HasSubstr("huge.txt"));
    }
}

}  // namespace
}  // namespace sf
