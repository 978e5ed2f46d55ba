// Start-up works on several threads at once (the sounds' synthesis and the preference file beside
// the sprites and the window): what the engine hands out once built, and the errors it stops on,
// are those of loading everything in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_bank.h"
#include "platform/audio/sound_levels.h"
#include "platform/core/registry.h"
#include "platform/storage/prefs.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

const char* const kBeep = R"({"layers": [{"wave": "square", "frequency": 880, "sustain": 0.05, "decay": 0.05}]})";
const char* const kHum = R"({"layers": [{"wave": "sine", "frequency": 110, "sustain": 0.2}]})";

// A throwaway content folder named after the running test, so it can only be made inside one. Two
// of them in the same test share the same path: the first has to be destroyed before the second is
// made, which is why the broken-file test keeps each in its own block.
struct Content {
    fs::path root = fs::path(SF_BINARY_DIR) / "test_engine_tmp" /
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Content() {
        // Clears what a run that ended before its destructor may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "sounds");
        fs::create_directories(root / "sprites");
    }
    ~Content() { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // an engine reads it.
    void write(const std::string& name, const std::string& text) const { std::ofstream(root / name) << text; }
    EngineConfig config() const {
        EngineConfig c = test::Harness::config(root);
        // Replaces the harness's fresh temporary path, so that the engine opens the preferences a
        // test stored beforehand.
        c.prefs = root / "prefs.json";
        return c;
    }
};

// Builds an engine only to see whether it throws, and drops it at once. Other exception types pass
// through and fail the test; a clean start gives a text that none of the expected errors match.
std::string startUpError(const EngineConfig& cfg) {
    try {
        Engine engine(cfg);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(EngineStartup, SoundsAndStoredPreferencesAreInOnceTheEngineIsBuilt) {
    Content c;
    c.write("sounds/beep.json", kBeep);
    c.write("sounds/hum.json", kHum);
    c.write("sound_levels.json", R"({"levels": {"beep": -24, "hum": -30}})");
    {
        // The block ends this object's life before the engine opens the same file.
        Prefs stored(c.root / "prefs.json");
        stored.setInt("coins", 25);
        stored.flush();
    }
    // The reference result: the same files loaded by plain calls, one after the other.
    const ClipBank inTurn = applySoundLevels(loadSoundFolder((c.root / "sounds").string()),
                                             loadSoundLevels((c.root / "sound_levels.json").string()));

    Engine engine(c.config());
    EXPECT_EQ(engine.prefs().getInt("coins"), 25);
    EXPECT_EQ(engine.world().service<Prefs>(), &engine.prefs());
    const auto* audio = engine.world().service<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // The loop below looks up only the expected clips, so this count is what catches an extra one.
    ASSERT_EQ(audio->clips.size(), 2u);
    for (const NamedClip& want : inTurn.clips()) {
        const auto got = audio->clips.find(want.name);
        ASSERT_NE(got, nullptr) << want.name;
        EXPECT_EQ(got->samples, want.clip->samples) << want.name;  // synthesised and levelled alike
    }
}

TEST(EngineStartup, StopsOnTheFirstBrokenFileAsLoadingInTurnWould) {
    const std::string badWave = R"({"layers": [{"wave": "sqr", "frequency": 1}]})";
    {
        Content c;
        c.write("sounds/beep.json", kBeep);
        c.write("sounds/zap.json", badWave);
        const std::string error = startUpError(c.config());
        // A match at position 0 means the message begins with the broken file's full path.
        EXPECT_EQ(error.rfind((c.root / "sounds" / "zap.json").string(), 0), 0u) << error;
        EXPECT_NE(error.find("unknown wave \"sqr\""), std::string::npos) << error;
    }
    {
        Content c;  // sprites load before the sounds: theirs is the error told
        c.write("sounds/zap.json", badWave);
        c.write("sprites/ship.sprite", "size 4\n");
        const std::string error = startUpError(c.config());
        EXPECT_NE(error.find("ship.sprite"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sf
