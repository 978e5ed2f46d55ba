/*
 * Checks a music parser and renderer through small songs written as JSON text. Each song is parsed
 * into a Music, then rendered to a Clip whose length, pitch and loudness are measured in time
 * windows, or compared sample by sample with a second render or a mix in pieces. Bad input goes
 * the same way into the parser, and the thrown message is compared word for word. The tests share
 * no mutable state, so their order does not matter.
 */
#include "platform/audio/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "audio_test_util.h"

namespace sf {
namespace {

using test::peak;
using test::risingCrossings;

// Only a label here: the parser gets JSON already in memory, and the expected error messages begin
// with this path.
const std::string kFile = "content/sounds/song.json";

// tempo 120, 4 steps per beat: one step is 0.125 s.
Music song(const std::string& patterns, const std::string& song = R"(["p"])",
           const std::string& extraChannels = "") {
    // The arguments are pasted in as raw JSON. extraChannels lands right after the drums object,
    // so it has to start with a comma. The lead sustains for 1 s, eight steps, so a short note's
    // end comes from the next event and not from its envelope; the drum hit ends within its own
    // step.
    return parseMusic(nlohmann::json::parse(R"({"type": "music", "tempo": 120, "stepsPerBeat": 4,
        "channels": {
          "lead": {"instrument": {"wave": "square", "sustain": 1, "decay": 0}},
          "drums": {"hits": {"k": {"wave": "sine", "frequency": 100, "sustain": 0.05, "decay": 0}}})" +
                                            extraChannels + R"(},
        "patterns": )" + patterns + R"(, "song": )" + song + "}"),
                      kFile);
}

// Returns a view into the clip, so the clip must outlive it and the window must lie inside it.
// Both times are cut down to whole samples.
std::span<const float> window(const Clip& c, double from, double to) {
    const auto a = std::size_t(from * c.sampleRate), b = std::size_t(to * c.sampleRate);
    return std::span<const float>(c.samples).subspan(a, b - a);
}

// One crossing more or less shifts the result by 1 / (to - from): 2 Hz over half a second, but 20
// Hz over 0.05 s. The tolerances of the callers follow from that.
double hz(const Clip& c, double from, double to) { return risingCrossings(window(c, from, to)) / (to - from); }

TEST(Music, NoteNamesGiveEqualTemperedPitches) {
    // The octave number changes at C, so C4 lies nine semitones below A4: 440 * 2^(-9/12) =
    // 261.626. A sharp and the flat above it give one pitch. A name that is not accepted gives 0,
    // which covers a small letter, a missing octave, and A9 beyond the top octave.
    const std::pair<const char*, float> cases[] = {
        {"A4", 440.0f}, {"C4", 261.626f}, {"C#5", 554.365f}, {"Db5", 554.365f}, {"Bb2", 116.541f},
        {"A0", 27.5f},  {"B8", 7902.13f}, {"H4", 0},         {"A9", 0},         {"A", 0},
        {"C#", 0},      {"Cx4", 0},       {"a4", 0},         {"", 0},           {"C#44", 0}};
    for (const auto& [name, freq] : cases) EXPECT_NEAR(noteFrequency(name), freq, 0.01f) << name;
}

TEST(Music, LoopLengthIsTheSongsSteps) {
    // The double space separates two steps just as a single one does, so p has 8 steps and q has
    // 4. Played as p, q, p that is 8 + 4 + 8 = 20 steps, and 20 * 0.125 s = 2.5 s.
    const Music m = song(R"({"p": {"lead": "A4 . . .  . . . ."}, "q": {"lead": "C5 . . ."}})", R"(["p", "q", "p"])");
    EXPECT_EQ(m.steps, 20u);
    EXPECT_DOUBLE_EQ(m.seconds(), 2.5);
    EXPECT_EQ(renderMusic(m).frames(), std::size_t(2.5 * 44100));
}

TEST(Music, NotesPlayAtTheirStepAndPitchUntilTheNextEvent) {
    // Eight steps make 1 s: A4 starts at 0, C5 at step 4 (0.5 s), "-" comes at step 6 (0.75 s) and
    // the hit at step 7 (0.875 s). A "." changes nothing, so the note before it rings on.
    const Clip c = renderMusic(song(R"({"p": {"lead": "A4 . . . C5 . - .", "drums": ". . . . . . . k"}})"));
    EXPECT_NEAR(hz(c, 0.0, 0.5), 440, 8);
    EXPECT_NEAR(hz(c, 0.5, 0.75), 523.25, 12);
    EXPECT_EQ(peak(window(c, 0.76, 0.875)), 0.0f);  // "-" silenced C5 at 0.75 s
    EXPECT_GT(peak(window(c, 0.875, 0.925)), 0.5f); // the hit, with its own pitch
    // Only about five cycles of 100 Hz fit in this window, so the tolerance of 25 allows for one
    // crossing miscounted.
    EXPECT_NEAR(hz(c, 0.875, 0.925), 100, 25);
}

TEST(Music, TailsFoldOntoTheStartSoTheLoopHasNoSeam) {
    // The only note starts on the last step and rings for a whole loop.
    const Clip c = renderMusic(song(R"({"p": {"lead": ". . . A4"}})"));
    ASSERT_EQ(c.frames(), std::size_t(0.5 * 44100));
    // The note starts at 0.375 s, so anything heard before that is its tail, carried over the
    // loop's end.
    EXPECT_GT(peak(window(c, 0.0, 0.37)), 0.5f);
    EXPECT_NEAR(hz(c, 0.02, 0.35), 440, 10);
}

TEST(Music, RenderingIsDeterministic) {
    const Music m = song(R"({"p": {"lead": "A4 C5 E5 .", "noise": "h . h h"}})", R"(["p"])",
                         R"(, "noise": {"hits": {"h": {"wave": "noise", "frequency": 9000, "sustain": 0.05}}})");
    // Exact equality, so the noise channel also has to produce the same samples on every render of
    // one Music.
    EXPECT_EQ(renderMusic(m).samples, renderMusic(m).samples);
}

// The game keeps its music as a score and mixes it a block at a time: any stretch of it, also one
// that runs over the loop's end, is exactly that stretch of the rendered loop.
TEST(Music, AScoreMixedInPiecesIsTheRenderedLoop) {
    for (const char* patterns : {R"({"p": {"lead": ". . . A4"}})", R"({"p": {"lead": "A4 C5 - E5", "drums": "k . k ."}})"}) {
        SCOPED_TRACE(patterns);
        const Music m = song(patterns);
        const std::vector<float> whole = renderMusic(m).samples;
        const MusicScore score = scoreMusic(m);
        ASSERT_EQ(score.frames, whole.size());
        // Both songs are 22050 frames long. The piece from 21750 crosses the end after 300 frames,
        // and the one from 22055 starts past the end and has to match from frame 5 on.
        for (std::size_t from : {std::size_t(0), std::size_t(777), whole.size() - 300, whole.size() + 5}) {
            std::vector<float> piece(4096, 0.0f);
            score.addTo(from, piece);
            for (std::size_t i = 0; i < piece.size(); ++i)
                ASSERT_EQ(piece[i], whole[(from + i) % whole.size()]) << "from " << from << " frame " << i;
        }
    }
}

// Returns the message, or a text that no expected message equals, so a missing error shows up as a
// readable mismatch. Errors of the JSON library are not runtime_errors; a typo in a test's JSON
// escapes instead of passing for a parser message.
std::string errorOf(const std::string& patterns, const std::string& songList = R"(["p"])") {
    try {
        song(patterns, songList);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Music, ErrorsNameTheFileAndPlace) {
    // Steps are counted from 1 in the messages, but list entries from 0: "X4" is step 3, while
    // /song/1 below is the second name.
    EXPECT_EQ(errorOf(R"({"p": {"lead": "A4 . X4 ."}})"),
              "content/sounds/song.json: /patterns/p/lead: step 3: unknown step \"X4\"");
    // The JSON library keeps object keys sorted, so drums comes before lead although it is written
    // after it. That fits the message, which blames lead and quotes the 3 steps of drums.
    EXPECT_EQ(errorOf(R"({"p": {"lead": "A4 . . .", "drums": "k . ."}})"),
              "content/sounds/song.json: /patterns/p/lead: has 4 steps, other channels of this pattern have 3");
    EXPECT_EQ(errorOf(R"({"p": {"drums": "A4 . . ."}})"),
              "content/sounds/song.json: /patterns/p/drums: step 1: note \"A4\" but the channel has no instrument");
    EXPECT_EQ(errorOf(R"({"p": {"bass": "A4"}})"), "content/sounds/song.json: /patterns/p/bass: unknown field");
    EXPECT_EQ(errorOf(R"({"p": {"lead": "A4"}})", R"(["p", "chorus"])"),
              "content/sounds/song.json: /song/1: unknown pattern \"chorus\"");
    EXPECT_EQ(errorOf(R"({"p": {}})"), "content/sounds/song.json: /patterns/p: a pattern needs at least one channel");
    EXPECT_EQ(errorOf(R"({"p": {"lead": "  "}})"), "content/sounds/song.json: /patterns/p/lead: expected 1 to 1024 steps");
    EXPECT_EQ(errorOf(R"({"p": {"lead": "A4"}})", "[]"), "content/sounds/song.json: /song: expected a list of pattern names");

    // Takes a whole document, for faults in the channels or the tempo, which song() fixes.
    const auto parseError = [](const std::string& json) {
        try {
            parseMusic(nlohmann::json::parse(json), kFile);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    EXPECT_EQ(parseError(R"({"type": "music", "channels": {"lead": {"instrument": {"wave": "sine", "frequency": 3}}},
                             "patterns": {"p": {"lead": "A4"}}, "song": ["p"]})"),
              "content/sounds/song.json: /channels/lead/instrument/frequency: an instrument takes its frequency from the notes");
    // The empty song list would be an error of its own, as shown above, so this case and the next
    // two also need channels and tempo to be checked before the song.
    EXPECT_EQ(parseError(R"({"type": "music", "channels": {"lead": {"volume": 1}}, "patterns": {}, "song": []})"),
              "content/sounds/song.json: /channels/lead/instrument: a channel needs an instrument or hits");
    EXPECT_EQ(parseError(R"({"type": "music", "channels": {"d": {"hits": {"C4": {"wave": "sine", "frequency": 3}}}},
                             "patterns": {}, "song": []})"),
              "content/sounds/song.json: /channels/d/hits/C4: a hit name must not be empty, a note, \".\" or \"-\"");
    EXPECT_EQ(parseError(R"({"type": "music", "tempo": 1000, "channels": {}, "patterns": {}, "song": []})"),
              "content/sounds/song.json: /tempo: 1000 is out of range 20..400");
    // Tempo 20 with one step per beat: 3 s a step, 90 s a pattern.
    EXPECT_EQ(parseError(R"({"type": "music", "tempo": 20, "stepsPerBeat": 1,
                             "channels": {"l": {"instrument": {"wave": "sine"}}},
                             "patterns": {"p": {"l": "A4 . . . . . . . . . . . . . . . . . . . . . . . . . . . . ."}},
                             "song": ["p", "p"]})"),
              "content/sounds/song.json: /song/1: the song is longer than 120 s");
}

}  // namespace
}  // namespace sf
