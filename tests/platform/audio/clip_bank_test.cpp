/*
 * Writes small sound files into a temporary folder, loads the folder as a bank, and checks the
 * resulting names, order, lengths and errors. JSON effects come from short literals and recordings
 * from a WAV builder, so the expected lengths can be worked out by hand. The error checks turn the
 * thrown exception into text and compare all of it, path included. Length-only loading is held
 * against a full load of the same folder.
 */
#include "platform/audio/clip_bank.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "audio_test_util.h"

namespace sf {
namespace {

// Sustain and decay of 0.05 s each make a sound of 0.1 s, or 4410 frames at 44100 Hz.
const char* const kBeep = R"({"layers": [{"wave": "square", "frequency": 880, "sustain": 0.05, "decay": 0.05}]})";

// Builds a mono 16-bit PCM WAV in memory. The samples alternate between 8000 and 0xFFFF - 8000 =
// 57535, which reads as -8001 in signed 16 bits, so the recording is not silent.
std::string wav16(std::size_t frames, int rate) {
    std::string s = "RIFF";
    // Writes the low byte first, as RIFF requires, whatever the byte order of the machine.
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
    };
    // The RIFF size leaves out its own 8-byte header: 36 bytes of header after it, plus two bytes
    // per frame.
    put(std::uint32_t(36 + frames * 2), 4);
    s += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(std::uint32_t(rate), 4), put(std::uint32_t(rate * 2), 4), put(2, 2),
        put(16, 2);
    s += "data";
    put(std::uint32_t(frames * 2), 4);
    for (std::size_t i = 0; i < frames; ++i) put(i % 2 ? 8000 : 0xFFFF - 8000, 2);
    return s;
}

// Returns the message instead of asserting, so a folder that loads by mistake shows up as "(no
// error)" in the comparison.
std::string errorOf(const std::string& dir) {
    try {
        loadSoundFolder(dir);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ClipBank, NamesClipsByFileStemSortedAndSkipsHiddenFilesAndFolders) {
    test::TempDir dir;
    dir.write("zap.json", kBeep);
    dir.write("Boom.json", kBeep);
    dir.write("voice.wav", wav16(11025, 11025));
    // Read as a sound, this file would fail the load, as would the broken one inside the folder
    // below. Loading without an exception therefore shows that both were skipped.
    dir.write(".zap.json.swp", "junk");
    std::filesystem::create_directory(dir.file("drafts"));
    dir.write("drafts/broken.json", "{");

    const ClipBank bank = loadSoundFolder(dir.path());
    ASSERT_EQ(bank.size(), 3u);
    EXPECT_EQ(bank.clips()[0].name, "Boom");
    EXPECT_EQ(bank.clips()[1].name, "voice");
    EXPECT_EQ(bank.clips()[2].name, "zap");
    EXPECT_EQ(bank.find("voice")->frames(), 44100u);  // resampled from 11025 Hz
    EXPECT_EQ(bank.find("zap")->frames(), std::size_t(0.1 * 44100));
    EXPECT_EQ(bank.find("zip"), nullptr);
    EXPECT_EQ(bank.find(""), nullptr);
}

TEST(ClipBank, FolderErrorsNameTheFile) {
    test::TempDir dir;
    dir.write("a.json", kBeep);
    dir.write("b.json", kBeep);
    const std::string bad = dir.write("c.json", R"({"layers": [{"wave": "sqr", "frequency": 1}]})");
    dir.write("d.json", R"({"layers": [{"wave": "pulse", "frequency": 1}]})");
    EXPECT_EQ(errorOf(dir.path()), bad + ": /layers/0/wave: unknown wave \"sqr\"");  // the first, not d.json

    // TempDir names its folder after the running test, so each new one here clears and reuses the
    // same path. The checks on one folder must be finished before the next is constructed.
    test::TempDir dup;
    const std::string json = dup.write("hit.json", kBeep);
    const std::string wav = dup.write("hit.wav", wav16(10, 44100));
    EXPECT_EQ(errorOf(dup.path()), wav + ": sound \"hit\" is already defined by " + json);

    test::TempDir stray;
    const std::string txt = stray.write("notes.txt", "todo");
    EXPECT_EQ(errorOf(stray.path()), txt + ": not a sound file (expected .json or .wav)");

    test::TempDir broken;
    const std::string wavBad = broken.write("x.wav", "RIFF");
    EXPECT_EQ(errorOf(broken.path()), wavBad + ": not a RIFF/WAVE file");

    EXPECT_EQ(errorOf(dir.file("missing")), dir.file("missing") + ": not a folder");
}

// A run nobody hears loads lengths only: each clip as long as the sound, with nothing in it.
TEST(ClipBank, LengthsOnlyMatchTheSoundsForEffectsMusicAndRecordings) {
    test::TempDir dir;
    // The delayed noise ends at 0.031 + 0.07 = 0.101 s, after the first layer's 0.1 s, so a length
    // that ignored the delay would come out short.
    dir.write("zap.json", R"({"layers": [{"wave": "square", "frequency": 880, "sustain": 0.05, "decay": 0.05},
                                        {"wave": "noise", "frequency": 900, "delay": 0.031, "decay": 0.07}]})");
    // One step lasts 60 / 133 / 4 s, about 4973.7 frames. As that is not whole, both ways of
    // loading must round alike to agree on the length.
    dir.write("tune.json", R"({"type": "music", "tempo": 133, "stepsPerBeat": 4,
        "channels": {"lead": {"instrument": {"wave": "square", "sustain": 0.05, "decay": 0.1}}},
        "patterns": {"a": {"lead": "C4 . E4 - G4 . . ."}}, "song": ["a", "a", "a"]})");
    dir.write("voice.wav", wav16(1001, 11025));
    const ClipBank sound = loadSoundFolder(dir.path());
    const ClipBank lengths = loadSoundFolder(dir.path(), kAudioRate, ClipContent::LengthOnly);
    ASSERT_EQ(lengths.size(), sound.size());
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const Clip& s = *sound.clips()[i].clip;
        const Clip& l = *lengths.clips()[i].clip;
        SCOPED_TRACE(sound.clips()[i].name);
        EXPECT_EQ(lengths.clips()[i].name, sound.clips()[i].name);
        EXPECT_GT(s.frames(), 0u);
        EXPECT_EQ(l.frames(), s.frames());
        EXPECT_EQ(l.sampleRate, s.sampleRate);
        EXPECT_TRUE(l.silent());
        EXPECT_FALSE(s.silent());
        EXPECT_TRUE(l.samples.empty());
        EXPECT_FALSE(l.score);
    }

    // The name sorts after the others, so the good files come before it in the folder's order.
    const std::string bad = dir.write("zz.json", R"({"layers": [{"wave": "sqr", "frequency": 1}]})");
    try {
        loadSoundFolder(dir.path(), kAudioRate, ClipContent::LengthOnly);
        ADD_FAILURE() << "a broken sound loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), bad + ": /layers/0/wave: unknown wave \"sqr\"") << "checked as fully as ever";
    }
}

// The two "a" entries have another between them and share one clip with it: the repeated name is
// what counts, not the repeated clip.
TEST(ClipBank, RepeatedNamesAreRejected) {
    auto clip = std::make_shared<const Clip>();
    EXPECT_THROW(ClipBank({{"a", clip}, {"b", clip}, {"a", clip}}), std::runtime_error);
}

}  // namespace
}  // namespace sf
