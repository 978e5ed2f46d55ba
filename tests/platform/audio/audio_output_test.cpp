/*
 * Drives one mixer through each kind of output and checks how much sound is pulled from it. With a
 * WAV file or the null output, time moves only when advance() is called, so the tests can count
 * exact frames at 44100 per second. With a device, the mixing happens on its own and advance()
 * adds nothing, so that test has to wait in real time. Every test starts with a half-second tone
 * on one channel and picks its output before playing.
 */
#include "platform/audio/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "audio_test_util.h"
#include "platform/audio/wav_reader.h"

namespace sf {
namespace {

// A 440 Hz sine at half amplitude; 0.5 s gives 22050 samples. The recorder test relies on this
// pitch, level and length.
std::shared_ptr<const Clip> tone(double seconds) {
    auto c = std::make_shared<Clip>();
    c->samples.resize(std::size_t(seconds * 44100));
    for (std::size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = 0.5f * float(std::sin(6.283185307179586 * 440 * double(i) / 44100));
    return c;
}

struct OutputTest : ::testing::Test {
    Mixer mixer;
    ChannelId ch = mixer.createChannel();
    std::vector<std::string> logged;
    // Declared last because it refers to mixer and its callback writes to logged; members are
    // destroyed in reverse order, so the output goes before both.
    AudioOutput out{mixer, [this](const std::string& line) { logged.push_back(line); }};

    void SetUp() override { mixer.setClip(ch, tone(0.5)); }
};

TEST_F(OutputTest, WavRecorderWritesExactlyOneFrameOfSoundPerAdvance) {
    test::TempDir dir;
    const std::string path = dir.file("run.wav");
    out.openWavFile(path);
    EXPECT_EQ(out.kind(), AudioOutput::Kind::WavFile);
    mixer.play(ch);
    for (int frame = 0; frame < 60; ++frame) {
        out.advance(1.0 / 60);
        // 44100 / 60 = 735 frames per step, with no remainder.
        ASSERT_EQ(out.framesMixed(), 735u * std::uint64_t(frame + 1));
    }
    EXPECT_FALSE(mixer.isPlaying(ch));  // the half-second clip ended inside the recorded second
    out.close();

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header, then one second of frames at 4 bytes each: two channels of 16 bits.
    ASSERT_EQ(bytes.size(), 44u + 44100u * 4);
    std::uint16_t channels, bits;
    std::uint32_t rate, dataBytes;
    std::memcpy(&channels, bytes.data() + 22, 2);
    std::memcpy(&rate, bytes.data() + 24, 4);
    std::memcpy(&bits, bytes.data() + 34, 2);
    std::memcpy(&dataBytes, bytes.data() + 40, 4);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100u);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(dataBytes, 44100u * 4);

    const Clip heard = loadWav(path);
    ASSERT_EQ(heard.frames(), 44100u);
    const std::span<const float> s(heard.samples);
    EXPECT_NEAR(test::peak(s.first(22050)), 0.5f, 0.01f);
    // 440 Hz over half a second gives 220 rising crossings. The silence check below starts ten
    // samples after the tone's end at 22050.
    EXPECT_NEAR(test::risingCrossings(s.first(22050)), 220, 2);
    EXPECT_EQ(test::peak(s.subspan(22060)), 0.0f);
}

TEST_F(OutputTest, NullOutputKeepsTimeWithoutAFile) {
    out.openNull();
    EXPECT_EQ(out.kind(), AudioOutput::Kind::Null);
    mixer.play(ch);
    out.advance(0.25);
    EXPECT_NEAR(mixer.position(ch), 0.25, 1e-9);
    out.advance(0.3);
    EXPECT_FALSE(mixer.isPlaying(ch));
    out.advance(-1);  // ignored
    // 11025 + 13230 = 24255 frames; the negative step adds none.
    EXPECT_EQ(out.framesMixed(), std::uint64_t(0.55 * 44100));
}

TEST_F(OutputTest, OddFrameTimesStillAddUpExactly) {
    out.openNull();
    // Each step is 306.25 frames, so the fraction must be carried over: 1000 steps make 306250,
    // while dropping it would give 306000.
    for (int i = 0; i < 1000; ++i) out.advance(1.0 / 144);
    EXPECT_EQ(out.framesMixed(), std::uint64_t(std::llround(1000.0 / 144 * 44100)));
}

TEST_F(OutputTest, DeviceCallbackPullsFromTheMixer) {
    // The test environment selects the dummy driver, which needs no sound card.
    ASSERT_TRUE(out.openDevice()) << (logged.empty() ? "" : logged.front());
    EXPECT_EQ(out.kind(), AudioOutput::Kind::Device);
    // Looping keeps the short clip from running out while the test polls; the deadline turns a
    // device that never pulls into a failure instead of a hang.
    mixer.setLoop(ch, true);
    mixer.play(ch);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.position(ch) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(mixer.position(ch), 0.0);
    out.advance(1);  // the device mixes by itself
    EXPECT_EQ(out.framesMixed(), 0u);
    out.close();
    EXPECT_EQ(out.kind(), AudioOutput::Kind::Closed);
    EXPECT_TRUE(logged.empty());
}

TEST_F(OutputTest, NoDeviceLogsOneLineAndFallsBackToNull) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv. The variable is restored
    // before the first expectation, so later tests see the driver they started with.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const bool opened = out.openDevice();
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");

    EXPECT_FALSE(opened);
    EXPECT_EQ(out.kind(), AudioOutput::Kind::Null);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].starts_with("audio: ")) << logged[0];
    mixer.play(ch);
    out.advance(0.1);  // the game goes on
    EXPECT_NEAR(mixer.position(ch), 0.1, 1e-9);
}

TEST_F(OutputTest, UnwritableWavPathThrowsAndLeavesTheOutputClosed) {
    EXPECT_THROW(out.openWavFile("/nonexistent-dir/run.wav"), std::runtime_error);
    EXPECT_EQ(out.kind(), AudioOutput::Kind::Closed);
}

}  // namespace
}  // namespace sf
