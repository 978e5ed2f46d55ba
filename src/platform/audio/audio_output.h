#pragma once
// Where the mixer's sound goes: an SDL audio device whose callback pulls from the mixer, a null
// output that only keeps time (headless, or no device), or a WAV file that the game fills by
// calling advance() once per frame.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/wav_writer.h"

namespace sf {

class AudioOutput {
public:
    enum class Kind { Closed, Device, Null, WavFile };
    using Log = std::function<void(const std::string& line)>;

    // `log` receives one line when the device cannot open; by default it goes to stderr.
    explicit AudioOutput(Mixer& mixer, Log log = {});
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    // Opens the default device (float, stereo, at the mixer's rate). When none opens, logs one
    // line, falls back to the null output and returns false.
    bool openDevice();
    void openNull();
    // Throws std::runtime_error naming the path when the file cannot be created.
    void openWavFile(const std::string& path);
    // Null and WAV outputs mix `seconds` of sound now, rounded so that the total stays exact
    // (1/60 s is 735 frames at 44100 Hz). The device mixes on its own; there this does nothing.
    void advance(double seconds);
    // Stops the device or finishes the WAV file (throws if that fails).
    void close();

    Kind kind() const { return kind_; }
    std::uint64_t framesMixed() const { return framesDone_; }  // by advance() since opening

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    Mixer& mixer_;
    Log log_;
    Kind kind_ = Kind::Closed;
    std::uint32_t device_ = 0;
    WavWriter wav_;
    std::vector<float> scratch_;
    double clock_ = 0;
    std::uint64_t framesDone_ = 0;
};

}  // namespace sf
