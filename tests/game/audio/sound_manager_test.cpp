// The named-sound catalogue: channel layout, lookup by name, the per-play variation, fades,
// the enable-time player, muting and the one-manager rule.
#include <gtest/gtest.h>

#include "game/audio/fade_audio_source.h"
#include "game/audio/mute.h"
#include "game/audio/play_a_sound.h"
#include "game/audio/sound_manager.h"
#include "game/fixtures/flow/flow_support.h"
#include "harness.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/core/world.h"

using namespace sf;
using namespace sf::game;

namespace {

struct SoundFixture : ::testing::Test {
    test::Harness h{flow_fixture::contentDir()};
    flow_fixture::TraceCapture trace;
    SoundManager* sm = nullptr;
    void SetUp() override {
        h.open("G1Sound");
        // The manager registers itself as the scene starts, so the instance is read only after a
        // frame. If it is missing, the fatal assertion keeps the test body from running on a null
        // pointer.
        h.frames(1);
        sm = SoundManager::instance.get();
        ASSERT_TRUE(sm);
    }
    // Relies on child i belonging to catalogue entry i, which the first test below checks. In this
    // scene 0 is the looping music, 1 and 2 share the name beep, and 3 is boop.
    AudioSource* channel(size_t i) { return sm->entity().child(i)->getComponent<AudioSource>(); }
};

TEST_F(SoundFixture, EachEntryGetsItsOwnChildChannelInCatalogueOrder) {
    std::vector<std::string> names;
    for (Entity* c : sm->entity().children()) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Sound_0_music", "Sound_1_beep", "Sound_2_beep", "Sound_3_boop"}));
    EXPECT_EQ(channel(0)->clip.name, "g1_boop");
    EXPECT_TRUE(channel(0)->loop);
    EXPECT_EQ(channel(1)->clip.name, "g1_beep");
    EXPECT_EQ(sm->sounds[3].source.get(), channel(3));
}

TEST_F(SoundFixture, PlaysByNameAndTheFirstOfTwoSameNamesAlwaysWins) {
    for (int i = 0; i < 5; ++i) sm->PlaySound("beep");
    EXPECT_EQ(trace.sounds("beep"), 5);
    EXPECT_TRUE(channel(1)->isPlaying());
    EXPECT_FALSE(channel(2)->isPlaying());
    // A play writes a varied volume into its channel, so a value of exactly 1 shows that the
    // second beep was not even prepared for playing.
    EXPECT_EQ(channel(2)->volume, 1);  // never touched
}

TEST_F(SoundFixture, LoopingEntriesStartWithTheSceneAndNothingElseDoes) {
    EXPECT_EQ(trace.sounds("music"), 1);
    EXPECT_TRUE(channel(0)->isPlaying());
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(channel(i)->isPlaying());
}

TEST_F(SoundFixture, AnUnknownNameIsLoggedAndPlaysNothing) {
    // The scene has already logged the start of the music, so only events from this index on can
    // be blamed on the two failed requests.
    size_t before = trace.events().size();
    sm->PlaySound("nope");
    sm->FadeInSound("nada");
    EXPECT_TRUE(trace.logged("SoundManager: no sound with said name: nope"));
    EXPECT_TRUE(trace.logged("SoundManager: no sound with said name: nada"));
    auto events = trace.events();
    for (size_t i = before; i < events.size(); ++i) EXPECT_NE(events[i]["ev"], "sound");
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(channel(i)->isPlaying());
}

TEST_F(SoundFixture, DefaultsVaryVolumeAndPitchByFivePercentEitherWay) {
    // The extremes start outside the expected ranges, so the first play replaces all four. Beep
    // has a base volume of 0.7 and a pitch of 1; five percent either way gives 0.665 to 0.735 and
    // 0.95 to 1.05.
    float vMin = 1, vMax = 0, pMin = 2, pMax = 0;
    for (int i = 0; i < 400; ++i) {
        sm->PlaySound("beep");
        vMin = std::min(vMin, channel(1)->volume);
        vMax = std::max(vMax, channel(1)->volume);
        pMin = std::min(pMin, channel(1)->pitch);
        pMax = std::max(pMax, channel(1)->pitch);
    }
    EXPECT_GE(vMin, 0.665f - 1e-6f);
    EXPECT_LE(vMax, 0.735f + 1e-6f);
    EXPECT_GE(pMin, 0.95f - 1e-6f);
    EXPECT_LE(pMax, 1.05f + 1e-6f);
    // The whole range is used, not one fixed value.
    EXPECT_LT(vMin, 0.67f);
    EXPECT_GT(vMax, 0.73f);
    EXPECT_LT(pMin, 0.955f);
    EXPECT_GT(pMax, 1.045f);
}

TEST_F(SoundFixture, ARepeatNeverSoundsJustLikeThePlayBefore) {
    float last = 0;
    int nearOnes = 0;
    for (int i = 0; i < 300; ++i) {
        sm->PlaySound("beep");
        float p = channel(1)->pitch;
        // The pitch range from 0.95 to 1.05 is 0.1 wide, and a quarter of that is 0.025. The first
        // play has no predecessor and is skipped, and the 1e-5 leaves room for rounding at the
        // limit.
        if (i > 0) nearOnes += std::abs(p - last) < 0.025f - 1e-5f;  // a quarter of the variance
        last = p;
    }
    EXPECT_EQ(nearOnes, 0);
}

// Sounds take the side of the screen they happen on; without a place they stay centred.
TEST_F(SoundFixture, ASoundAtTheLeftEdgeIsHeardFromTheLeft) {
    h.world().createEntity("Ears")->addComponent<AudioListener>();
    h.frames(1);
    Mixer& mixer = h.engine.mixer();
    sm->sounds[0].source->stop();  // the music would only blur the comparison
    struct Case {
        float x;
        float pan;
    };
    // Pan grows with x up to 0.7 at 2.75 units from the centre and is held there: -9 gives the
    // same -0.7 as -2.75, while 1.375, half the distance, gives 0.35.
    for (Case c : {Case{-2.75f, -0.7f}, Case{-9, -0.7f}, Case{1.375f, 0.35f}}) {
        SCOPED_TRACE(c.x);
        sm->PlaySoundAt("boop", {c.x, 0, 0});
        EXPECT_FLOAT_EQ(channel(3)->pan, c.pan);
        // The buffer holds 2048 stereo frames with left and right samples interleaved, hence the
        // step of 2. Summed squares compare loudness without positive and negative samples
        // cancelling out.
        std::vector<float> out(2 * 2048);
        mixer.mix(out.data(), 2048);
        double left = 0, right = 0;
        for (size_t i = 0; i < out.size(); i += 2) {
            left += out[i] * out[i];
            right += out[i + 1] * out[i + 1];
        }
        EXPECT_GT(c.pan < 0 ? left : right, (c.pan < 0 ? right : left) * 1.5);
    }
    // The channel still holds the pan of 0.35 from the last case, so a play without a place has to
    // reset it, not just leave it alone.
    sm->PlaySound("boop");
    EXPECT_EQ(channel(3)->pan, 0);
}

TEST_F(SoundFixture, NoVarianceMeansTheBaseValues) {
    sm->PlaySound("boop");
    EXPECT_FLOAT_EQ(channel(3)->volume, 0.5f);
    EXPECT_FLOAT_EQ(channel(3)->pitch, 2);
}

TEST_F(SoundFixture, FadeInRunsFromTheCurrentVolumeToExactlyOneInOneSecond) {
    // The starting volume is neither 0 nor the entry's own, so a fade that began from a fixed
    // level would fail the checks on the first frame.
    channel(0)->setVolume(0.2f);
    sm->FadeInSound("music");
    std::vector<float> seen;
    for (int i = 0; i < 70; ++i) {
        h.frames(1);
        seen.push_back(channel(0)->volume);
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0.2f);
    // At 60 frames a second, index 55 is the 56th frame and still short of the full second; index
    // 61 is the 62nd and past it. The end value is compared exactly, so the fade must land on 1
    // and stay there.
    EXPECT_LT(seen[55], 1.0f);  // still rising before the second is up
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(seen[61], 1.0f);
}

TEST_F(SoundFixture, StartFadeFadesAnyChannelDownAndSurvivesTheChannelDying) {
    channel(1)->setVolume(0.8f);
    sm->startRoutine(FadeAudioSource::StartFade(channel(1), 0.5f, 0));
    h.frames(15);  // 16 steps of 1/60 s, the first one at the start
    // Half a second is 30 steps. After 16 of them the volume is 0.8 * (1 - 16/30), about 0.373;
    // the 20 frames that follow pass step 30 and leave it at 0.
    EXPECT_NEAR(channel(1)->volume, 0.8f * (1 - 16 / 30.0f), 0.005f);
    h.frames(20);
    EXPECT_EQ(channel(1)->volume, 0);

    channel(3)->setVolume(1);
    // The routine runs on the manager, not on the channel's entity, so destroying the channel does
    // not stop it. The fade itself has to notice the loss and finish, which the routine count of 0
    // confirms.
    sm->startRoutine(FadeAudioSource::StartFade(channel(3), 1, 0));
    h.world().destroy(&channel(3)->entity());
    h.frames(5);  // the fade ends quietly with its channel
    EXPECT_EQ(sm->entity().childCount(), 3u);
    EXPECT_EQ(h.world().scheduler().routineCount(), 0u);
}

TEST_F(SoundFixture, PlayASoundPlaysWhenItsEntityIsEnabled) {
    Entity* player = nullptr;  // inactive, so out of reach of find()
    for (Entity* e : h.world().topLevel())
        if (e->name == "Chime") player = e;
    ASSERT_TRUE(player);
    EXPECT_EQ(trace.sounds("boop"), 0);
    player->setActive(true);
    EXPECT_EQ(trace.sounds("boop"), 1);
    // Switching off must not play anything: the count goes from 1 to 2 over this off-and-on pair,
    // one play for each enabling.
    player->setActive(false);
    player->setActive(true);
    EXPECT_EQ(trace.sounds("boop"), 2);
}

TEST_F(SoundFixture, MuteAllSilencesTheMaster) {
    ASSERT_GT(h.engine.mixer().masterVolume(), 0);
    sm->getComponent<Mute>()->MuteAll();
    EXPECT_EQ(h.engine.mixer().masterVolume(), 0);
}

TEST_F(SoundFixture, PlaySoundHelperGoesThroughTheLiveManager) {
    playSound("beep");
    EXPECT_EQ(trace.sounds("beep"), 1);
}

TEST(SoundManagers, ASecondManagerRemovesTheFirstAndDoesNotTakeItsPlace) {
    test::Harness h{flow_fixture::contentDir()};
    flow_fixture::TraceCapture trace;
    h.open("G1TwoSounds");
    h.frames(2);
    EXPECT_TRUE(trace.logged("error: too many SoundManagers active"));
    EXPECT_FALSE(h.world().find("First")->getComponent<SoundManager>());
    EXPECT_TRUE(h.world().find("Second")->getComponent<SoundManager>());
    // The second manager keeps its component but does not register, so after the first is removed
    // the instance is empty and the play request below has nowhere to go.
    EXPECT_FALSE(SoundManager::instance);
    playSound("boop");  // nobody is registered: the request goes nowhere
    EXPECT_EQ(trace.sounds("boop"), 0);
}

}  // namespace
