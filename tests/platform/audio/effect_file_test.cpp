/*
 * Checks how JSON effect descriptions become synth layers and how faults in them are reported.
 * Most tests hand parsed JSON straight to parseEffect with a fixed path, so no file is needed; the
 * later ones write real files and go through loadSoundFile, which adds the failures of opening,
 * size, file type and nesting. Messages have the form of file path, then the place inside the
 * JSON, then the reason, and nearly all are compared in full, so rewording one in the parser means
 * changing it here.
 */
#include "platform/audio/effect_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "audio_test_util.h"
#include "platform/audio/sound_file.h"

namespace sf {
namespace {

// Serves as a label for messages: the JSON comes from the tests' own strings, and the expected
// messages start with this path.
const std::string kFile = "content/sounds/x.json";

// Catches runtime_error alone. A syntax error in a test's own JSON throws nlohmann's parse_error,
// which is not one, so it escapes and fails the test instead of passing for a message from the
// parser.
std::string errorOf(const std::string& json) {
    try {
        parseEffect(nlohmann::json::parse(json), kFile);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

// Sets the optional fields to values that can be told apart from the defaults checked at the end,
// so a field that is accepted but not stored is noticed. The seed of 4000000000 lies above the
// signed 32-bit maximum of 2147483647 and has to be kept unsigned.
TEST(EffectFile, ReadsEveryField) {
    const SynthEffect e = parseEffect(nlohmann::json::parse(R"({
        "volume": 0.5, "seed": 4000000000,
        "layers": [
          {"wave": "square", "duty": 0.25, "dutySweep": -0.5, "attack": 0.01, "sustain": 0.2,
           "punch": 0.3, "decay": 0.4, "frequency": 880, "slide": -2, "deltaSlide": 1.5,
           "vibrato": {"depth": 0.5, "speed": 6}, "arpeggio": {"semitones": [4, 7], "time": 0.05, "loop": true},
           "lowPass": {"cutoff": 3000, "sweep": -1, "resonance": 0.5}, "highPass": {"cutoff": 100, "sweep": 2},
           "repeat": 0.1, "volume": 0.8, "delay": 0.05},
          {"wave": "noise", "frequency": 2000}
        ]})"), kFile);
    EXPECT_FLOAT_EQ(e.volume, 0.5f);
    EXPECT_EQ(e.seed, 4000000000u);
    // Stops the test here if a layer is missing, since both layers are indexed below.
    ASSERT_EQ(e.layers.size(), 2u);
    const SynthLayer& l = e.layers[0];
    EXPECT_EQ(l.wave, Wave::Square);
    EXPECT_FLOAT_EQ(l.duty, 0.25f);
    EXPECT_FLOAT_EQ(l.dutySweep, -0.5f);
    EXPECT_FLOAT_EQ(l.attack, 0.01f);
    EXPECT_FLOAT_EQ(l.sustain, 0.2f);
    EXPECT_FLOAT_EQ(l.punch, 0.3f);
    EXPECT_FLOAT_EQ(l.decay, 0.4f);
    EXPECT_FLOAT_EQ(l.frequency, 880);
    EXPECT_FLOAT_EQ(l.slide, -2);
    EXPECT_FLOAT_EQ(l.deltaSlide, 1.5f);
    EXPECT_FLOAT_EQ(l.vibratoDepth, 0.5f);
    EXPECT_FLOAT_EQ(l.vibratoSpeed, 6);
    EXPECT_EQ(l.arpeggio, (std::vector<float>{4, 7}));
    EXPECT_FLOAT_EQ(l.arpeggioTime, 0.05f);
    EXPECT_TRUE(l.arpeggioLoop);
    EXPECT_FLOAT_EQ(l.lowPass, 3000);
    EXPECT_FLOAT_EQ(l.lowPassSweep, -1);
    EXPECT_FLOAT_EQ(l.lowPassResonance, 0.5f);
    EXPECT_FLOAT_EQ(l.highPass, 100);
    EXPECT_FLOAT_EQ(l.highPassSweep, 2);
    EXPECT_FLOAT_EQ(l.repeat, 0.1f);
    EXPECT_FLOAT_EQ(l.volume, 0.8f);
    EXPECT_FLOAT_EQ(l.delay, 0.05f);
    // Defaults of the second layer.
    const SynthLayer& d = e.layers[1];
    EXPECT_EQ(d.wave, Wave::Noise);
    // The first layer sets 0.25, so 0.5 here also shows that nothing carries over from one layer
    // to the next.
    EXPECT_FLOAT_EQ(d.duty, 0.5f);
    EXPECT_EQ(d.lowPass, 0);
    EXPECT_TRUE(d.arpeggio.empty());
}

// Pairs a faulty description with the complete message it must produce.
struct BadCase {
    const char* json;
    const char* message;
};

class EffectFileError : public ::testing::TestWithParam<BadCase> {};

// Compares for equality, not for a substring, so the path, the place and the wording all have to
// match.
TEST_P(EffectFileError, NamesTheFileAndField) { EXPECT_EQ(errorOf(GetParam().json), GetParam().message); }

// Each entry runs as a test of its own, so one wrong message does not hide another. Indexes in the
// places count from 0: /layers/1/atack is in the second layer. The seed cases sit just outside
// both ends of its range, at -1 and at 4294967296, one more than 32 bits can hold. An absent layer
// list gets the same message as an empty one. An entry should hold a single fault, or the result
// depends on which the parser meets first.
INSTANTIATE_TEST_SUITE_P(Cases, EffectFileError, ::testing::Values(
    BadCase{R"({"layers": [{"wave": "sqr", "frequency": 440}]})",
            R"(content/sounds/x.json: /layers/0/wave: unknown wave "sqr")"},
    BadCase{R"({"layers": [{"wave": "sine", "frequency": 440}, {"wave": "sine", "frequency": 440, "atack": 0.1}]})",
            "content/sounds/x.json: /layers/1/atack: unknown field"},
    BadCase{R"({"layers": [{"wave": "sine", "frequency": 440}], "colour": 1})",
            "content/sounds/x.json: /colour: unknown field"},
    BadCase{R"({"layers": [{"wave": "square", "frequency": 440, "duty": 1.5}]})",
            "content/sounds/x.json: /layers/0/duty: 1.5 is out of range 0..1"},
    BadCase{R"({"layers": [{"wave": "square", "frequency": "high"}]})",
            R"(content/sounds/x.json: /layers/0/frequency: expected a number, got "high")"},
    BadCase{R"({"layers": [{"wave": "square"}]})",
            "content/sounds/x.json: /layers/0/frequency: missing field"},
    BadCase{R"({"layers": [{"frequency": 300}]})",
            "content/sounds/x.json: /layers/0/wave: missing field"},
    BadCase{R"({"layers": [{"wave": "square", "frequency": 300, "sustain": -1}]})",
            "content/sounds/x.json: /layers/0/sustain: -1 is out of range 0..10"},
    BadCase{R"({"layers": [{"wave": "square", "frequency": 300, "vibrato": {"depth": 1, "rate": 3}}]})",
            "content/sounds/x.json: /layers/0/vibrato/rate: unknown field"},
    BadCase{R"({"layers": [{"wave": "square", "frequency": 300, "arpeggio": {"semitones": [4, "x"], "time": 0.1}}]})",
            R"(content/sounds/x.json: /layers/0/arpeggio/semitones/1: expected a number, got "x")"},
    BadCase{R"({"layers": [{"wave": "square", "frequency": 300, "arpeggio": {"semitones": [], "time": 0.1}}]})",
            "content/sounds/x.json: /layers/0/arpeggio/semitones: expected a list of 1 to 32 semitone offsets"},
    BadCase{R"({"layers": [{"wave": "square", "frequency": 300, "arpeggio": {"semitones": [3]}}]})",
            "content/sounds/x.json: /layers/0/arpeggio/time: missing field"},
    BadCase{R"({"layers": [{"wave": "square", "frequency": 300, "lowPass": 500}]})",
            "content/sounds/x.json: /layers/0/lowPass: expected an object, got 500"},
    BadCase{R"({"layers": [{"wave": "square", "frequency": 300, "highPass": {"sweep": 1}}]})",
            "content/sounds/x.json: /layers/0/highPass/cutoff: missing field"},
    BadCase{R"({"layers": [{"wave": "square", "frequency": 300, "arpeggio": {"semitones": [1], "time": 0.1, "loop": 1}}]})",
            "content/sounds/x.json: /layers/0/arpeggio/loop: expected true or false, got 1"},
    BadCase{R"({"layers": []})", "content/sounds/x.json: /layers: expected a list of 1 to 16 layers"},
    BadCase{R"({"volume": 0.5})", "content/sounds/x.json: /layers: expected a list of 1 to 16 layers"},
    BadCase{R"({"seed": 1.5, "layers": [{"wave": "sine", "frequency": 440}]})",
            "content/sounds/x.json: /seed: expected a whole number, got 1.5"},
    BadCase{R"({"seed": 4294967296, "layers": [{"wave": "sine", "frequency": 440}]})",
            "content/sounds/x.json: /seed: 4294967296 is out of range 0..4294967295"},
    BadCase{R"({"seed": -1, "layers": [{"wave": "sine", "frequency": 440}]})",
            "content/sounds/x.json: /seed: -1 is out of range 0..4294967295"},
    BadCase{R"({"type": "sfx", "layers": [{"wave": "sine", "frequency": 440}]})",
            R"(content/sounds/x.json: /type: expected "effect")"},
    BadCase{R"([1, 2])", "content/sounds/x.json: expected an object"},
    BadCase{R"({"layers": [7]})", "content/sounds/x.json: /layers/0: expected an object"},
    // A wrong-typed list or object is named, never printed: printing it recurses through it all.
    BadCase{R"({"layers": [{"wave": "square", "duty": [[[0.5]]]}]})", "content/sounds/x.json: /layers/0/duty: expected a number, got a list"},
    BadCase{R"({"layers": [{"wave": {"a": [1]}}]})", "content/sounds/x.json: /layers/0/wave: expected a string, got an object"}));

// Does the same as errorOf but starts from a file on disk, so it also returns errors raised before
// any field is looked at.
std::string loadError(const std::string& path) {
    try {
        loadSoundFile(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(EffectFile, FileErrorsNameTheFile) {
    test::TempDir dir;
    const std::string broken = dir.write("broken.json", R"({"layers": [)");
    // Only the start is compared, because the rest of the message describes the syntax error
    // itself.
    EXPECT_TRUE(loadError(broken).starts_with(broken + ": invalid JSON")) << loadError(broken);
    const std::string missing = dir.file("missing.json");
    EXPECT_EQ(loadError(missing), missing + ": cannot open file");
    const std::string odd = dir.write("beep.mp3", "ID3");
    EXPECT_EQ(loadError(odd), odd + ": not a sound file (expected .json or .wav)");
    // 2 << 20 is 2097152 bytes of spaces. They are not valid JSON either, so getting the size
    // message shows that the size is judged before the content.
    const std::string huge = dir.write("huge.json", std::string(2 << 20, ' '));
    EXPECT_EQ(loadError(huge), huge + ": file is too large for a sound description");
    // The text is about 600 KB, small enough to get past the size limit, so the nesting limit has
    // to stop it. Handling 300000 levels by recursion could exhaust the stack; the expected place
    // shows that the reading gives up after the first few.
    const std::string deep = dir.write("deep.json", R"({"layers": )" + std::string(300000, '[') + std::string(300000, ']') + "}");
    EXPECT_EQ(loadError(deep), deep + ": /layers/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested more than 16 levels deep");
    // The same fault as in the cases above, now reported under the path of the real file.
    const std::string typo = dir.write("typo.json", R"({"layers": [{"wave": "sqr", "frequency": 440}]})");
    EXPECT_EQ(loadError(typo), typo + ": /layers/0/wave: unknown wave \"sqr\"");
}

// Loads one file twice and expects identical samples, noise included.
TEST(EffectFile, SameFileGivesTheSameClip) {
    test::TempDir dir;
    const std::string path = dir.write("boom.json", R"({"seed": 9, "layers": [
        {"wave": "noise", "frequency": 3000, "slide": -2, "sustain": 0.1, "decay": 0.3},
        {"wave": "sine", "frequency": 90, "sustain": 0.05, "decay": 0.2}]})");
    const Clip a = loadSoundFile(path), b = loadSoundFile(path);
    // The longer layer sets the length: 0.1 + 0.3 = 0.4 s against 0.05 + 0.2 = 0.25 s, so 17640
    // frames.
    EXPECT_EQ(a.frames(), std::size_t(0.4 * 44100));
    EXPECT_EQ(a.samples, b.samples);
    // Without this, two silent clips would also count as equal.
    EXPECT_GT(test::peak(a.samples), 0.5f);
}

}  // namespace
}  // namespace sf
