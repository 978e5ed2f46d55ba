#pragma once
// Streams interleaved float frames to a 16-bit PCM WAV file; the header's sizes are written
// when the file is closed.
#include <cstddef>
#include <cstdio>
#include <string>

namespace sf {

class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();  // closes, swallowing errors; call close() to see them

    // Throws std::runtime_error naming the path when the file cannot be created.
    void open(const std::string& path, int channels, int sampleRate);
    // Samples are clamped to [-1, 1]. Throws when the disk write fails.
    void write(const float* interleaved, std::size_t frames);
    // Finishes the header and closes the file. Throws when that fails.
    void close();

    bool isOpen() const { return file_ != nullptr; }
    std::size_t framesWritten() const { return frames_; }

private:
    void writeHeader(std::size_t dataBytes);

    std::FILE* file_ = nullptr;
    std::string path_;
    int channels_ = 0;
    int rate_ = 0;
    std::size_t frames_ = 0;
};

}  // namespace sf
