/*
 * Runs one output at a time for the mixer. A device pulls sound through callback(), while the null
 * and WAV outputs move only when advance() is called. Each open closes the previous output first,
 * and a device that fails to open ends as the null output, so the game can go on calling advance()
 * either way.
 */
#include "platform/audio/audio_output.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sf {
namespace {
constexpr std::size_t kChunkFrames = 4096;  // advance() mixes in pieces of this size, no allocation
}

AudioOutput::AudioOutput(Mixer& mixer, Log log) : mixer_(mixer), log_(std::move(log)) {
    if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    scratch_.resize(2 * kChunkFrames);
}

AudioOutput::~AudioOutput() {
    // close() can throw while finishing a WAV file, and an exception leaving a destructor would
    // end the program.
    try {
        close();
    } catch (const std::exception& e) {
        log_(e.what());
    }
}

void AudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    // A frame is two 4-byte floats, so 4096 bytes make 512 frames.
    out->mixer_.mix(reinterpret_cast<float*>(stream), std::size_t(bytes) / (2 * sizeof(float)));
}

bool AudioOutput::openDevice() {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_(fmt::format("audio: no sound device ({}), continuing without sound", SDL_GetError()));
        openNull();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // ~12 ms: short enough for shots to feel immediate
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, the mixer stays as it is.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log_(fmt::format("audio: cannot open the sound device ({}), continuing without sound",
                         SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        openNull();
        return false;
    }
    kind_ = Kind::Device;
    // SDL opens devices paused; the callback starts running only now.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::openNull() {
    close();
    kind_ = Kind::Null;
}

void AudioOutput::openWavFile(const std::string& path) {
    close();
    wav_.open(path, 2, mixer_.sampleRate());
    kind_ = Kind::WavFile;
}

void AudioOutput::advance(double seconds) {
    if ((kind_ != Kind::Null && kind_ != Kind::WavFile) || !(seconds > 0)) return;
    // Rounding the running total, not each step, avoids drift: at 44100 Hz four steps of 1/144 s
    // give 1225 frames, where rounding each to 306 would give 1224.
    clock_ += seconds;
    const auto target = std::uint64_t(std::llround(clock_ * mixer_.sampleRate()));
    if (kind_ == Kind::Null) {  // nobody listens: channels keep time, nothing is mixed
        if (target > framesDone_) mixer_.skip(std::size_t(target - framesDone_));
        framesDone_ = target;
        return;
    }
    while (framesDone_ < target) {
        // A step of 4410 frames is mixed as 4096 and then 314, so the scratch buffer never has to
        // grow.
        const auto n = std::size_t(std::min<std::uint64_t>(target - framesDone_, kChunkFrames));
        mixer_.mix(scratch_.data(), n);
        if (kind_ == Kind::WavFile) wav_.write(scratch_.data(), n);
        framesDone_ += n;
    }
}

void AudioOutput::close() {
    if (kind_ == Kind::Device) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
    // Reset before wav_.close(), so if that throws the output already counts as closed.
    kind_ = Kind::Closed;
    clock_ = 0;
    framesDone_ = 0;
    wav_.close();
}

}  // namespace sf
