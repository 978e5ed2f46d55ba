// The game's own sound folder: every catalogue name is there and sounds like a game sound.
#include <gtest/gtest.h>

#include <set>

#include "audio_test_util.h"
#include "platform/audio/clip_bank.h"
#include "platform/audio/loudness.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_levels.h"

namespace sf {
namespace {

// Names expected in the sound folder, without extension. The music is left out because it has its
// own bounds, so the loops over this list cover the effects alone. A sound added to the folder
// must be added here too, or the exact comparison in the next test fails.
const char* const kCatalogue[] = {
    "BossExplode", "MoveSound", "beginGame", "bonus_points_extra", "boss_encounter", "button_click",
    "bzzzz", "coin", "explosion", "flagcompleted", "gameover", "laser", "player_cap",
    "player_double_ship", "player_laser", "playercapture", "points", "powerup", "rockexplosion",
    "rockhit", "shieldhit", "shipExplosion", "specialPowerup", "waveup", "whirlsuckup"};

// Loads the sound folder once for the whole suite instead of once per test. Since the tests share
// the bank, a test must leave it unchanged; one that needs other levels builds a second bank from
// it.
class Catalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank_ = new ClipBank(loadSoundFolder(SF_SOURCE_DIR "/content/sounds")); }
    static void TearDownTestSuite() { delete bank_; }
    static ClipBank* bank_;
};
ClipBank* Catalogue::bank_ = nullptr;

// Comparing whole sets catches both directions: a listed name without a file and a file without a
// listed name.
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
        // Reads the samples directly instead of through samplesOf, so an effect has to carry
        // rendered samples. An empty vector would give a peak of 0 and fail the lower bound.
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
    // A scored clip has to be mixed out of its score before it can be measured, which samplesOf
    // does for the whole loop.
    const std::vector<float> whole = test::samplesOf(*music);
    EXPECT_LT(test::peak(whole), 0.8f);
    // No stretch of a second is silent: the loop keeps going from end to start.
    const std::span<const float> s(whole);
    // Steps through whole seconds at 44100 frames each. A shorter remainder is not measured: a
    // loop of 30.5 s gives 30 windows and leaves out the last half second.
    for (std::size_t at = 0; at + 44100 <= s.size(); at += 44100)
        EXPECT_GT(test::rms(s.subspan(at, 44100)), 0.05) << "second " << at / 44100;
    // When the loop wraps, the last sample is followed directly by the first, so a large step
    // between them would be heard as a click.
    EXPECT_LT(std::abs(s.back() - s.front()), 0.2f);
}

// As the game loads them: every sound at the level the table gives it, within the table's
// tolerance below it where the peak ceiling holds it down, and nowhere near full scale even at
// the loudest catalogue volume with its variation on top.
TEST_F(Catalogue, EverySoundSitsAtItsTableLevelWithHeadroom) {
    const SoundLevels table = loadSoundLevels(SF_SOURCE_DIR "/content/sound_levels.json");
    // The shared bank goes in as an lvalue and keeps its clips for the comparison below and for
    // the other tests. Moving it in would empty it.
    const ClipBank leveled = applySoundLevels(*bank_, table);
    // The product is 0.735, about -2.7 dB, so the last check in the loop passes for a clip whose
    // own peak is below roughly +1.7 dB.
    constexpr double kLoudestPlay = 0.7 * 1.05;  // catalogue default volume, plus its variation
    for (const char* name : kCatalogue) {
        SCOPED_TRACE(name);
        auto target = table.rmsDb.find(name);
        ASSERT_NE(target, table.rmsDb.end()) << "the table has no level for it";
        const auto clip = leveled.find(name);
        const Loudness l = measureLoudness(clip->samples, clip->sampleRate);
        EXPECT_LE(l.rmsDb, target->second + 0.05);
        EXPECT_GE(l.rmsDb, target->second - table.toleranceDb);
        EXPECT_LE(l.peakDb, table.peakDb + 0.05);
        EXPECT_LT(l.peakDb + toDb(kLoudestPlay), -1.0);
    }
    // The music is the reference and is left as made.
    EXPECT_EQ(test::samplesOf(*leveled.find("music")), test::samplesOf(*bank_->find("music")));
    // The group-spawn buzz no longer towers over the music (it stood about 8 dB above it).
    const auto music = leveled.find("music");
    // The buzz is measured after levelling against the music, which levelling leaves alone, so the
    // difference below shows what a player would hear at equal volumes.
    const double musicDb = measureLoudness(test::samplesOf(*music), music->sampleRate, music->seconds()).rmsDb;
    EXPECT_LT(measureLoudness(leveled.find("bzzzz")->samples, kAudioRate).rmsDb - musicDb, 3.0);
}

// Covers both ways a table can fail: while it is read, where the message must hold the path, the
// entry and the reason, and while it is applied, where a level for a name the bank lacks throws.
TEST(SoundLevelTable, NamesItsFileAndEntryWhenWrong) {
    test::TempDir dir;
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"levels": {"beep": "loud"}})", "/levels/beep: expected a number"},
        {R"({"levels": {"beep": 6}})", "/levels/beep: 6 is outside -60..0"},
        {R"({"levels": {}, "volume": 1})", "/volume: unknown field"},
        {R"({"peak": -1})", "/levels: expected an object"},
        {"[1, 2", "not a JSON object"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so the path in the expected message is the same
        // throughout.
        const std::string path = dir.write("sound_levels.json", c.text);
        try {
            loadSoundLevels(path);
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.text << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path + ": " + c.message), std::string::npos) << e.what();
        }
    }
    const ClipBank none;
    SoundLevels unknown;
    unknown.rmsDb["nothing"] = -20;
    EXPECT_THROW(applySoundLevels(none, unknown), std::runtime_error);
}

// Compares by index, which relies on both loads giving the same order. The size assertion comes
// first because a shorter bank would otherwise be read past its end.
TEST_F(Catalogue, LoadedForLengthsOnlyEverySoundLastsAsLong) {
    const ClipBank lengths = loadSoundFolder(SF_SOURCE_DIR "/content/sounds", kAudioRate, ClipContent::LengthOnly);
    ASSERT_EQ(lengths.size(), bank_->size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        EXPECT_EQ(lengths.clips()[i].name, bank_->clips()[i].name);
        EXPECT_EQ(lengths.clips()[i].clip->frames(), bank_->clips()[i].clip->frames()) << lengths.clips()[i].name;
    }
}

TEST(SoundLevelTable, AHandedOverBankLetsEachUnscaledClipGo) {
    auto loud = std::make_shared<Clip>();
    // A constant 0.5 has an RMS of about -6 dB, so reaching -20 dB takes a real change of level
    // and the clip cannot simply be passed through.
    loud->samples.assign(4410, 0.5f);
    // A weak pointer watches the clip without keeping it alive. The shared pointer is moved into
    // the bank on the next line for the same reason: a reference left in the test would stop the
    // clip from expiring.
    const std::weak_ptr<const Clip> original = loud;
    ClipBank bank({{"loud", std::move(loud)}});
    SoundLevels table;
    table.rmsDb["loud"] = -20;
    const ClipBank leveled = applySoundLevels(std::move(bank), table);
    EXPECT_TRUE(original.expired()) << "the unscaled samples are kept beside the scaled ones";
    EXPECT_EQ(bank.size(), 0u);
    EXPECT_NEAR(measureLoudness(leveled.find("loud")->samples, kAudioRate).rmsDb, -20, 0.01);
}

// Two loads must agree sample for sample, without tolerance. Going through samplesOf includes the
// music, whose samples may exist only as a score.
TEST_F(Catalogue, LoadingIsDeterministic) {
    const ClipBank again = loadSoundFolder(SF_SOURCE_DIR "/content/sounds");
    ASSERT_EQ(again.size(), bank_->size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(test::samplesOf(*again.clips()[i].clip), test::samplesOf(*bank_->clips()[i].clip))
            << again.clips()[i].name;
}

}  // namespace
}  // namespace sf
