// The game's own sound folder: every catalogue name is there and sounds like a game sound.
#include <gtest/gtest.h>

#include <set>

#include "audio_test_util.h"
#include "platform/audio/clip_bank.h"

namespace sf {
namespace {

const char* const kCatalogue[] = {
    "BossExplode", "MoveSound", "beginGame", "bonus_points_extra", "boss_encounter", "button_click",
    "bzzzz", "coin", "explosion", "flagcompleted", "gameover", "laser", "player_cap",
    "player_double_ship", "player_laser", "playercapture", "points", "powerup", "rockexplosion",
    "rockhit", "shieldhit", "shipExplosion", "specialPowerup", "waveup", "whirlsuckup"};

class Catalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank_ = new ClipBank(loadSoundFolder(SF_SOURCE_DIR "/content/sounds")); }
    static void TearDownTestSuite() { delete bank_; }
    static ClipBank* bank_;
};
ClipBank* Catalogue::bank_ = nullptr;

TEST_F(Catalogue, HoldsExactlyTheCatalogueAndTheMusic) {
    std::set<std::string> expected(std::begin(kCatalogue), std::end(kCatalogue));
    expected.insert("music");
    std::set<std::string> found;
    for (const NamedClip& c : bank_->clips()) found.insert(c.name);
    EXPECT_EQ(found, expected);
}

TEST_F(Catalogue, EverySoundIsShortAudibleAndLeavesHeadroom) {
    for (const char* name : kCatalogue) {
        const auto clip = bank_->find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->sampleRate, kAudioRate);
        EXPECT_GT(clip->seconds(), 0.01) << name;
        EXPECT_LT(clip->seconds(), 3.0) << name;
        const float p = test::peak(clip->samples);
        EXPECT_GT(p, 0.25f) << name;
        EXPECT_LE(p, 0.75f) << name;
        EXPECT_GT(test::rms(clip->samples), 0.05) << name;
    }
}

TEST_F(Catalogue, PointsIsATinyBlipAndExplosionsGrow) {
    EXPECT_LT(bank_->find("points")->seconds(), 0.1);
    EXPECT_LT(bank_->find("button_click")->seconds(), 0.1);
    EXPECT_LT(bank_->find("explosion")->seconds(), bank_->find("shipExplosion")->seconds());
    EXPECT_LT(bank_->find("shipExplosion")->seconds(), bank_->find("BossExplode")->seconds());
}

TEST_F(Catalogue, MusicIsALoopOfTwentyToFortySeconds) {
    const auto music = bank_->find("music");
    ASSERT_TRUE(music);
    EXPECT_GE(music->seconds(), 20.0);
    EXPECT_LE(music->seconds(), 40.0);
    const std::vector<float> whole = test::samplesOf(*music);
    EXPECT_LT(test::peak(whole), 0.8f);
    // No stretch of a second is silent: the loop keeps going from end to start.
    const std::span<const float> s(whole);
    for (std::size_t at = 0; at + 44100 <= s.size(); at += 44100)
        EXPECT_GT(test::rms(s.subspan(at, 44100)), 0.05) << "second " << at / 44100;
    EXPECT_LT(std::abs(s.back() - s.front()), 0.2f);
}

TEST_F(Catalogue, LoadingIsDeterministic) {
    const ClipBank again = loadSoundFolder(SF_SOURCE_DIR "/content/sounds");
    ASSERT_EQ(again.size(), bank_->size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(test::samplesOf(*again.clips()[i].clip), test::samplesOf(*bank_->clips()[i].clip))
            << again.clips()[i].name;
}

}  // namespace
}  // namespace sf
