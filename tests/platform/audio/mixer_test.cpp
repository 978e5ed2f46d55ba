/*
 * Drives the mixer by hand: a test sets up channels, asks for a number of frames and compares the
 * output and the reported position with values worked out from the clip. Time passes only as
 * frames are mixed or skipped, so results are exact and need no sound device. Constant clips
 * expose gain, ramps expose which sample is being read, and sines expose pitch. The last test is
 * the exception: it mixes on a second thread while the first keeps changing channels.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "audio_test_util.h"
#include "platform/audio/music.h"

namespace sf {
namespace {

// As all samples are equal, an output frame shows the gain alone, wherever playing has got to.
std::shared_ptr<const Clip> constant(float value, std::size_t frames) {
    auto c = std::make_shared<Clip>();
    c->samples.assign(frames, value);
    return c;
}

// Starts at phase 0 and takes 44100 frames per second, so 100 Hz for 1 s gives about 100 rising
// crossings.
std::shared_ptr<const Clip> sine(double hz, double seconds, float amp = 0.5f) {
    auto c = std::make_shared<Clip>();
    c->samples.resize(std::size_t(seconds * 44100));
    for (std::size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = amp * float(std::sin(6.283185307179586 * hz * double(i) / 44100));
    return c;
}

// Mixes `frames` frames and returns the left side (both sides are equal).
std::vector<float> mixLeft(Mixer& m, std::size_t frames) {
    // Filled with 99, far outside any expected output, so a frame that mix leaves unwritten or
    // merely adds to stands out.
    std::vector<float> stereo(2 * frames, 99.0f);
    m.mix(stereo.data(), frames);
    std::vector<float> left(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = stereo[2 * i];
        // Holds only for centred channels, so a panned one has to be mixed without this helper.
        EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
    }
    return left;
}

// The mixer must stay declared before the channel: members are initialised in order of
// declaration, and the channel is created from the mixer.
struct MixerTest : ::testing::Test {
    Mixer mixer;
    ChannelId ch = mixer.createChannel();
};

TEST_F(MixerTest, SilentUntilPlayed) {
    mixer.setClip(ch, constant(0.5f, 100));
    EXPECT_FALSE(mixer.isPlaying(ch));
    EXPECT_EQ(test::peak(mixLeft(mixer, 64)), 0.0f);
}

TEST_F(MixerTest, PlaysTheClipOnceScaledByVolumeThenStops) {
    mixer.setClip(ch, constant(0.5f, 100));
    mixer.setVolume(ch, 0.5f);
    mixer.play(ch);
    const std::vector<float> out = mixLeft(mixer, 150);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    // Frame 98 is the last one pinned inside the clip. Frame 99 is left open, and silence is
    // required from frame 100.
    EXPECT_FLOAT_EQ(out[98], 0.25f);
    EXPECT_EQ(out[100], 0.0f);
    EXPECT_FALSE(mixer.isPlaying(ch));
}

TEST_F(MixerTest, VolumeAndMasterVolumeMultiplyAndClamp) {
    mixer.setClip(ch, constant(0.6f, 1000));
    // Channel and master volume multiply, so 0.6 * 0.5 * 0.5 = 0.15. A channel volume of 2 counts
    // as 1 and -1 counts as 0.
    for (const auto& [vol, master, expected] :
         {std::tuple{1.0f, 1.0f, 0.6f}, {0.5f, 1.0f, 0.3f}, {0.5f, 0.5f, 0.15f}, {2.0f, 1.0f, 0.6f},
          {-1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}) {
        mixer.setVolume(ch, vol);
        mixer.setMasterVolume(master);
        mixer.play(ch);
        EXPECT_FLOAT_EQ(mixLeft(mixer, 8)[4], expected) << vol << " " << master;
    }
    // The last row set the master to 0, which must not alter the channel's own volume.
    EXPECT_FLOAT_EQ(mixer.volume(ch), 1.0f);
}

TEST_F(MixerTest, DoublePitchHalvesTheDurationAndDoublesTheCrossings) {
    mixer.setClip(ch, sine(100, 1));
    mixer.play(ch);
    const std::vector<float> normal = mixLeft(mixer, 44100);
    mixer.setPitch(ch, 2);
    mixer.play(ch);
    const std::vector<float> fast = mixLeft(mixer, 44100);
    EXPECT_NEAR(test::risingCrossings(normal), 100, 1);
    EXPECT_NEAR(test::risingCrossings(std::span(fast).first(22050)), 100, 1);  // 200 Hz for half a second
    // Starts one frame after the half-way point of 22050 to leave room for rounding where the clip
    // ends.
    EXPECT_EQ(test::peak(std::span(fast).subspan(22051)), 0.0f);
    EXPECT_FALSE(mixer.isPlaying(ch));
}

TEST_F(MixerTest, PitchResamplesByLinearInterpolation) {
    auto ramp = std::make_shared<Clip>();
    for (int i = 0; i < 100; ++i) ramp->samples.push_back(float(i) / 200);
    mixer.setClip(ch, ramp);
    mixer.setPitch(ch, 0.5f);
    mixer.play(ch);
    const std::vector<float> out = mixLeft(mixer, 20);
    // At half pitch, output frame 7 falls at clip position 3.5, midway between 3/200 and 4/200.
    EXPECT_FLOAT_EQ(out[7], 3.5f / 200);
    // The position is measured in the clip, not in output time: 20 frames at half pitch move it on
    // by 10.
    EXPECT_NEAR(mixer.position(ch), 10.0 / 44100, 1e-9);
}

TEST_F(MixerTest, MuteSilencesButKeepsTime) {
    mixer.setClip(ch, constant(0.5f, 1000));
    mixer.setMute(ch, true);
    mixer.play(ch);
    EXPECT_EQ(test::peak(mixLeft(mixer, 400)), 0.0f);
    EXPECT_NEAR(mixer.position(ch), 400.0 / 44100, 1e-9);
    mixer.setMute(ch, false);
    EXPECT_FLOAT_EQ(mixLeft(mixer, 4)[0], 0.5f);
    mixer.setMute(ch, true);
    // 404 of the 1000 frames have been played, so this runs past the remaining 596 while muted.
    mixLeft(mixer, 1000);
    EXPECT_FALSE(mixer.isPlaying(ch));  // a muted clip still ends
}

TEST_F(MixerTest, ALengthOnlyClipKeepsTimeSilentlyLoopedOrNot) {
    auto silent = std::make_shared<Clip>();
    silent->silentFrames = 1000;
    mixer.setClip(ch, silent);
    mixer.play(ch);
    EXPECT_TRUE(mixer.isPlaying(ch));
    EXPECT_EQ(test::peak(mixLeft(mixer, 400)), 0.0f);
    EXPECT_NEAR(mixer.position(ch), 400.0 / 44100, 1e-9);
    // 400 + 599 = 999 frames leaves exactly one, so the clip must still be playing here and end
    // with the next frame.
    mixer.skip(599);
    EXPECT_TRUE(mixer.isPlaying(ch));
    mixLeft(mixer, 1);
    EXPECT_FALSE(mixer.isPlaying(ch)) << "it ends where the sound would";
    mixer.setLoop(ch, true);
    mixer.play(ch);
    // 2500 frames are two and a half passes, which leaves the position at 500.
    mixLeft(mixer, 2500);
    EXPECT_TRUE(mixer.isPlaying(ch));
    EXPECT_NEAR(mixer.position(ch), 500.0 / 44100, 1e-9);
}

TEST_F(MixerTest, LoopWrapsAroundAndKeepsPlaying) {
    auto ramp = std::make_shared<Clip>();
    for (int i = 0; i < 100; ++i) ramp->samples.push_back(float(i) / 200);
    mixer.setClip(ch, ramp);
    mixer.setLoop(ch, true);
    mixer.play(ch);
    const std::vector<float> out = mixLeft(mixer, 250);
    EXPECT_FLOAT_EQ(out[130], 30.0f / 200);
    EXPECT_FLOAT_EQ(out[249], 49.0f / 200);
    EXPECT_TRUE(mixer.isPlaying(ch));
    EXPECT_NEAR(mixer.position(ch), 50.0 / 44100, 1e-9);
    mixer.setMute(ch, true);
    // From position 50 this reaches 1080, which is 80 after wrapping at 100.
    mixLeft(mixer, 1030);  // muted looping advances the same way
    EXPECT_NEAR(mixer.position(ch), 80.0 / 44100, 1e-9);
    mixer.setLoop(ch, false);
    // With looping off, 20 frames remain, so the clip ends inside this block.
    mixLeft(mixer, 30);
    EXPECT_FALSE(mixer.isPlaying(ch));
}

// Music plays from its score, mixed as playing reaches it: heard, it is the rendered loop.
TEST_F(MixerTest, AScoredClipSoundsLikeItsRenderedLoop) {
    const Music song = parseMusic(nlohmann::json::parse(R"({"type": "music", "tempo": 240, "stepsPerBeat": 4,
        "channels": {"lead": {"instrument": {"wave": "triangle", "sustain": 0.3, "decay": 0.2}}},
        "patterns": {"p": {"lead": "A4 . C5 E5 . . . G4"}}, "song": ["p"]})"),
                                  "song.json");
    auto scored = std::make_shared<const Clip>(scoredClip(scoreMusic(song)));
    auto rendered = std::make_shared<const Clip>(renderMusic(song));
    ASSERT_EQ(scored->frames(), rendered->frames());
    for (float pitch : {1.0f, 1.5f}) {
        SCOPED_TRACE(pitch);
        // Two mixers, because channels in a single one would be summed and could not be compared.
        Mixer a, b;
        ChannelId ca = a.createChannel(), cb = b.createChannel();
        a.setClip(ca, scored);
        b.setClip(cb, rendered);
        for (auto [m, c] : {std::pair{&a, ca}, std::pair{&b, cb}}) {
            m->setLoop(c, true);
            m->setPitch(c, pitch);
            m->play(c);
        }
        // Eight steps of 0.0625 s make a loop of 22050 frames. 700 does not divide that, so blocks
        // run across the loop's end as well as inside it.
        for (std::size_t done = 0; done < 2 * rendered->frames(); done += 700)  // over the loop's end twice
            ASSERT_EQ(mixLeft(a, 700), mixLeft(b, 700)) << "at frame " << done;
    }
}

TEST_F(MixerTest, PlayRestartsAndStopSilences) {
    mixer.setClip(ch, sine(200, 0.5));
    mixer.play(ch);
    const std::vector<float> first = mixLeft(mixer, 500);
    mixer.play(ch);  // again while playing: from the start
    // A 200 Hz period is 220.5 frames, so 500 frames are not whole periods and carrying on from
    // there would give different samples.
    EXPECT_EQ(mixLeft(mixer, 500), first);
    mixer.stop(ch);
    EXPECT_FALSE(mixer.isPlaying(ch));
    EXPECT_EQ(mixer.position(ch), 0.0);
    EXPECT_EQ(test::peak(mixLeft(mixer, 100)), 0.0f);
    mixer.setClip(ch, nullptr);
    mixer.play(ch);
    EXPECT_FALSE(mixer.isPlaying(ch));  // nothing to play
}

TEST_F(MixerTest, ChannelsAddAndTheSumIsSoftLimited) {
    std::vector<ChannelId> chans{ch, mixer.createChannel(), mixer.createChannel()};
    for (ChannelId c : chans) {
        mixer.setClip(c, constant(0.3f, 100));
        mixer.play(c);
    }
    const float room = kSoftClipCeiling - kSoftClipKnee;
    // Three channels at 0.3 sum to 0.9, above the knee. The excess is squeezed by tanh into the
    // room left below the ceiling, which it approaches but does not pass.
    EXPECT_NEAR(mixLeft(mixer, 4)[0], kSoftClipKnee + room * std::tanh((0.9f - kSoftClipKnee) / room), 1e-6f);
    mixer.setVolume(chans[2], 0.0f);
    EXPECT_FLOAT_EQ(mixLeft(mixer, 4)[0], 0.6f);  // below the knee the sum is exact

    float previous = 0;
    for (float x = 0; x < 10; x += 0.05f) {  // the limiter is monotonic and stays below -1 dBFS
        const float y = softClip(x);
        EXPECT_GE(y, previous);
        EXPECT_LE(y, 0.8913f);
        // Mirrored for negative input, so the limiter treats both halves of a wave alike.
        EXPECT_EQ(softClip(-x), -y);
        previous = y;
    }
}

// Panning fades the far side and keeps the near one; centred channels are as loud as ever.
TEST_F(MixerTest, PanFadesTheFarSideOnly) {
    // The far side is scaled by 1 - |pan|: -0.7 leaves the right at 0.5 * 0.3 = 0.15, and 0.25
    // leaves the left at 0.5 * 0.75 = 0.375. The value -3 is clamped to -1, which the last check
    // reads back.
    const struct {
        float pan, left, right;
    } cases[] = {{0, 0.5f, 0.5f}, {-0.7f, 0.5f, 0.15f}, {1, 0, 0.5f}, {0.25f, 0.375f, 0.5f}, {-3, 0.5f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pan);
        mixer.setClip(ch, constant(0.5f, 100));
        mixer.setPan(ch, c.pan);
        mixer.play(ch);
        std::vector<float> stereo(8);
        // Calls mix directly because mixLeft expects equal sides. Indexes 2 and 3 are the left and
        // right of the second frame.
        mixer.mix(stereo.data(), 4);
        EXPECT_NEAR(stereo[2], c.left, 1e-6f);
        EXPECT_NEAR(stereo[3], c.right, 1e-6f);
    }
    EXPECT_EQ(mixer.pan(ch), -1);
}

TEST_F(MixerTest, DestroyedChannelsAreIgnoredAndSlotsReused) {
    mixer.setClip(ch, constant(0.5f, 1000));
    mixer.play(ch);
    mixer.destroyChannel(ch);
    EXPECT_EQ(mixer.channelCount(), 0u);
    EXPECT_FALSE(mixer.isPlaying(ch));
    EXPECT_EQ(test::peak(mixLeft(mixer, 10)), 0.0f);

    const ChannelId again = mixer.createChannel();
    EXPECT_EQ(again.slot, ch.slot);
    // The slot is the same but the handle differs, which is how the mixer can tell an old handle
    // from the slot's new owner.
    EXPECT_NE(again, ch);
    mixer.play(ch);          // the stale handle must not reach the new channel
    mixer.setVolume(ch, 0.1f);
    EXPECT_FALSE(mixer.isPlaying(again));
    EXPECT_FLOAT_EQ(mixer.volume(again), 1.0f);
    EXPECT_FALSE(mixer.isPlaying(ChannelId{}));
    // A handle without a channel reports volume 0, whereas a fresh channel reports 1.
    EXPECT_EQ(mixer.volume(ChannelId{}), 0.0f);
}

TEST_F(MixerTest, GameThreadChangesWhileTheAudioThreadMixes) {
    std::vector<ChannelId> chans;
    for (int i = 0; i < 8; ++i) chans.push_back(mixer.createChannel());
    auto clip = sine(300, 0.05);
    std::atomic<bool> done{false};
    std::atomic<int> mixes{0};
    std::atomic<float> loudest{0};
    std::thread audio([&] {
        std::vector<float> buf(2 * 512);
        while (!done) {
            mixer.mix(buf.data(), 512);
            // Loading and then storing is not one atomic step. That is fine here because this
            // thread is the sole writer.
            for (float v : buf) loudest = std::max(loudest.load(), std::abs(v));
            ++mixes;
        }
    });
    // Keep changing channels until the audio thread has mixed a good number of times meanwhile.
    for (int round = 0; round < 2000 || mixes < 200; ++round) {
        const ChannelId c = chans[std::size_t(round) % chans.size()];
        // Every third round passes a new clip that the test keeps no reference to, so replacing it
        // later can release it while mixing goes on.
        mixer.setClip(c, round % 3 ? clip : sine(600, 0.01));
        mixer.setPitch(c, 0.5f + float(round % 4));
        mixer.play(c);
        if (round % 50 == 0) {
            mixer.destroyChannel(c);
            // The replacement takes the destroyed channel's place in the list, so later rounds do
            // not use the stale handle and the total stays the same.
            chans[std::size_t(round) % chans.size()] = mixer.createChannel();
        }
    }
    done = true;
    // Must be reached on every path: destroying a thread that was not joined ends the program, so
    // no ASSERT that returns early belongs between its start and here.
    audio.join();
    EXPECT_EQ(mixer.channelCount(), 9u);  // the fixture's channel and the eight above
    EXPECT_GT(loudest.load(), 0.1f);
    EXPECT_LE(loudest.load(), 1.0f);
}

}  // namespace
}  // namespace sf
