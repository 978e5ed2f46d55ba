/*
 * Checks the WAV reader against files built byte by byte, and the writer against both its raw
 * bytes and the reader. Small helpers build chunks as strings, riff() wraps them, and a temporary
 * directory holds the result until loadWav reads it. Because the helpers check nothing, the same
 * ones also produce the damaged files. Each fault is expected as the path followed by a reason.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "audio_test_util.h"
#include "platform/audio/wav_reader.h"
#include "platform/audio/wav_writer.h"

namespace sf {
namespace {

// Low byte first, as RIFF wants it, whatever the byte order of the machine: 0x1234 becomes 34 12.
void put16(std::string& s, std::uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, std::uint16_t(v));
    put16(s, std::uint16_t(v >> 16));
}

// The 16-byte PCM form. Byte rate and frame size are derived from the other values: stereo at
// 44100 Hz and 16 bits gives 176400 bytes a second and 4 bytes a frame.
std::string fmtChunk(int channels, int rate, int bits, int tag = 1) {
    std::string s = "fmt ";
    put32(s, 16);
    put16(s, std::uint16_t(tag));
    put16(s, std::uint16_t(channels));
    put32(s, std::uint32_t(rate));
    put32(s, std::uint32_t(rate * channels * bits / 8));
    put16(s, std::uint16_t(channels * bits / 8));
    put16(s, std::uint16_t(bits));
    return s;
}

std::string dataChunk(const std::vector<std::int16_t>& samples) {
    std::string s = "data";
    // The size is in bytes, not samples. It is always even here, so the chunk never needs a pad
    // byte.
    put32(s, std::uint32_t(samples.size() * 2));
    for (std::int16_t v : samples) put16(s, std::uint16_t(v));
    return s;
}

std::string riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8 header bytes but counts the 4 of "WAVE".
    put32(s, std::uint32_t(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

std::string errorOf(const std::string& path) {
    try {
        loadWav(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(WavReader, ReadsMonoAndMixesStereoDown) {
    test::TempDir dir;
    const Clip mono = loadWav(dir.write("m.wav", riff(fmtChunk(1, 44100, 16) + dataChunk({0, 16384, -32768, 32767}))));
    // Samples are divided by 32768, so the lowest value gives exactly -1 and the highest stays
    // just below 1.
    EXPECT_EQ(mono.samples, (std::vector<float>{0, 0.5f, -1, 32767 / 32768.0f}));

    // An odd-sized chunk before the data is padded and skipped.
    const std::string list = std::string("LIST") + std::string("\x03\0\0\0abc\0", 8);
    // The LIST chunk states 3 bytes but takes 4 with its pad byte. A reader that skipped only 3
    // would look for the next header one byte early. Each stereo frame becomes its mean: (0.5 + 0)
    // / 2 = 0.25.
    const Clip stereo =
        loadWav(dir.write("s.wav", riff(fmtChunk(2, 44100, 16) + list + dataChunk({16384, 0, -16384, -16384}))));
    EXPECT_EQ(stereo.samples, (std::vector<float>{0.25f, -0.5f}));
}

TEST(WavReader, ResamplesToTheMixerRate) {
    test::TempDir dir;
    std::vector<std::int16_t> ramp(22050);
    // Each sample equals its index, so a result shows which source position it came from: output
    // 1001 reads position 500.5.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::int16_t(i);
    const Clip c = loadWav(dir.write("r.wav", riff(fmtChunk(1, 22050, 16) + dataChunk(ramp))));
    EXPECT_EQ(c.sampleRate, 44100);
    ASSERT_EQ(c.frames(), 44100u);
    EXPECT_FLOAT_EQ(c.samples[1000], 500 / 32768.0f);
    EXPECT_FLOAT_EQ(c.samples[1001], 500.5f / 32768.0f);  // halfway between neighbours
}

TEST(WavReader, BrokenFilesNameTheFileAndTheFault) {
    test::TempDir dir;
    const std::string good = fmtChunk(1, 44100, 16);
    // Texts with zero bytes need their explicit length, or they would end at the first zero. The
    // cut at 48 keeps the 44 bytes up to the samples and 4 of the 6 sample bytes; the cut at 30
    // leaves 10 of the 16 fmt bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"", "not a RIFF/WAVE file"},
        {std::string("RIFF\x10\0\0\0AVI LIST", 16), "not a RIFF/WAVE file"},
        {riff(fmtChunk(1, 44100, 8) + dataChunk({1})), "unsupported sample size 8 bits (only 16)"},
        {riff(fmtChunk(1, 44100, 16, 3) + dataChunk({1})), "unsupported WAV encoding 3 (only PCM)"},
        {riff(fmtChunk(6, 44100, 16) + dataChunk({1})), "unsupported channel count 6 (mono or stereo)"},
        {riff(fmtChunk(1, 1000, 16) + dataChunk({1})), "unsupported sample rate 1000"},
        {riff(good), "no data chunk"},
        {riff(dataChunk({1, 2})), "data chunk comes before the fmt chunk"},
        {riff(good + dataChunk({1, 2, 3})).substr(0, 48), "chunk \"data\" is truncated"},
        {riff(good).substr(0, 30), "chunk \"fmt \" is truncated"},
        {riff(good + "dat"), "truncated chunk header"},
        {riff(std::string("fmt \x04\0\0\0\x01\0\x01\0", 12) + dataChunk({1})), "fmt chunk is too short"},
    };
    int n = 0;
    for (const auto& [bytes, why] : cases) {
        const std::string path = dir.write("bad" + std::to_string(n++) + ".wav", bytes);
        EXPECT_EQ(errorOf(path), path + ": " + why);
    }
    EXPECT_EQ(errorOf(dir.file("absent.wav")), dir.file("absent.wav") + ": cannot open file");
}

TEST(WavWriter, WritesAHeaderThatReadsBack) {
    test::TempDir dir;
    const std::string path = dir.file("out.wav");
    WavWriter w;
    w.open(path, 2, 22050);
    const float frames[] = {0.5f, -0.5f, 2.0f, -2.0f, 0.25f, 0.0f};  // out-of-range values clamp
    // The count is in frames, so 3 frames of two channels use all six floats. The second call
    // writes the first frame again and has to append.
    w.write(frames, 3);
    w.write(frames, 1);
    EXPECT_EQ(w.framesWritten(), 4u);
    w.close();
    EXPECT_FALSE(w.isOpen());

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 4 * 2 * 2);
    // Copies the bytes out because the offset need not be aligned for a 32-bit read. The value
    // comes out right on a little-endian machine.
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 16u);

    // Asking for the file's own rate keeps the four frames as they are. The tolerance covers
    // rounding to 16 bits, about 0.00003 a step.
    const Clip back = loadWav(path, 22050);  // stereo comes back as the mean of both sides
    ASSERT_EQ(back.frames(), 4u);
    EXPECT_NEAR(back.samples[0], 0.0f, 1e-4f);
    EXPECT_NEAR(back.samples[1], 0.0f, 1e-4f);
    EXPECT_NEAR(back.samples[2], 0.125f, 1e-4f);
    EXPECT_NEAR(back.samples[3], 0.0f, 1e-4f);
}

TEST(WavWriter, ReportsAPathItCannotCreate) {
    WavWriter w;
    try {
        w.open("/nonexistent-dir/x.wav", 2, 44100);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // Only the start is compared, so the message may go on with a reason from the system.
        EXPECT_TRUE(std::string(e.what()).starts_with("/nonexistent-dir/x.wav: cannot create file")) << e.what();
    }
    EXPECT_FALSE(w.isOpen());
}

}  // namespace
}  // namespace sf
