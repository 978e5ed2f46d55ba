// Start-up cost of the game's sounds and the per-frame cost of mixing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/audio/clip_bank.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_file.h"

namespace {

const std::string kSounds = SF_SOURCE_DIR "/content/sounds";

// What start-up pays: every file parsed and synthesized, spread over the cores.
void BM_LoadSoundFolder(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sf::loadSoundFolder(kSounds));
}
BENCHMARK(BM_LoadSoundFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a run nobody hears pays instead: the files parsed for their lengths, nothing synthesized.
void BM_LoadSoundFolderLengthsOnly(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(sf::loadSoundFolder(kSounds, sf::kAudioRate, sf::ClipContent::LengthOnly));
}
BENCHMARK(BM_LoadSoundFolderLengthsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two parts of that work: effects one after another on one thread, then the music alone
// (its distinct notes are rendered in parallel).
void BM_EffectsOneThread(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(kSounds))
        if (e.path().stem() != "music") files.push_back(e.path().string());
    for (auto _ : state)
        for (const std::string& f : files) benchmark::DoNotOptimize(sf::loadSoundFile(f));
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_EffectsOneThread)->Unit(benchmark::kMillisecond);

void BM_Music(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sf::loadSoundFile(kSounds + "/music.json"));
}
BENCHMARK(BM_Music)->Unit(benchmark::kMillisecond)->UseRealTime();

// One game frame of sound (735 frames) with `range(0)` channels playing, music looping.
void BM_MixFrame(benchmark::State& state) {
    const sf::ClipBank bank = sf::loadSoundFolder(kSounds);
    sf::Mixer mixer;
    std::vector<sf::ChannelId> channels;
    for (int i = 0; i < state.range(0); ++i) {
        const sf::ChannelId ch = mixer.createChannel();
        mixer.setClip(ch, i == 0 ? bank.find("music") : bank.clips()[std::size_t(i) % bank.size()].clip);
        mixer.setLoop(ch, true);
        mixer.setPitch(ch, 1.0f + 0.01f * float(i));
        mixer.play(ch);
        channels.push_back(ch);
    }
    std::vector<float> out(2 * 735);
    for (auto _ : state) {
        mixer.mix(out.data(), 735);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(8)->Arg(26)->Unit(benchmark::kMicrosecond);

}  // namespace
