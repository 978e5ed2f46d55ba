/*
 * Writes interleaved float samples as 16-bit PCM behind a 44-byte header. open writes a header
 * with zero data bytes to hold its place, write appends samples and counts frames, and close seeks
 * back to rewrite the header from that count. A non-null file_ marks the writer as open, and
 * opening it again finishes the earlier file first.
 */
#include "platform/audio/wav_writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace sf {
namespace {

constexpr std::size_t kHeaderBytes = 44;
constexpr std::size_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;  // RIFF sizes are 32-bit

// Stores the low byte first and moves the caller's pointer on, so successive calls lay out
// successive fields.
void put16(unsigned char*& p, std::uint16_t v) {
    *p++ = std::uint8_t(v);
    *p++ = std::uint8_t(v >> 8);
}
void put32(unsigned char*& p, std::uint32_t v) {
    put16(p, std::uint16_t(v));
    put16(p, std::uint16_t(v >> 16));
}
void putTag(unsigned char*& p, const char (&tag)[5]) {
    std::memcpy(p, tag, 4);
    p += 4;
}

}  // namespace

WavWriter::~WavWriter() {
    try {
        close();
    } catch (const std::exception&) {  // a destructor cannot report; close() callers can
    }
}

void WavWriter::open(const std::string& path, int channels, int sampleRate) {
    close();
    if (channels < 1 || channels > 8 || sampleRate < 1)
        throw std::runtime_error(fmt::format("{}: invalid WAV format", path));
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw std::runtime_error(fmt::format("{}: cannot create file: {}", path, std::strerror(errno)));
    path_ = path;
    channels_ = channels;
    rate_ = sampleRate;
    frames_ = 0;
    writeHeader(0);
}

void WavWriter::writeHeader(std::size_t dataBytes) {
    unsigned char h[kHeaderBytes];
    unsigned char* p = h;
    putTag(p, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. With 400 data
    // bytes it is 436.
    put32(p, std::uint32_t(36 + dataBytes));
    putTag(p, "WAVE");
    putTag(p, "fmt ");
    put32(p, 16);
    put16(p, 1);  // PCM
    put16(p, std::uint16_t(channels_));
    put32(p, std::uint32_t(rate_));
    put32(p, std::uint32_t(rate_ * channels_ * 2));
    put16(p, std::uint16_t(channels_ * 2));
    put16(p, 16);
    putTag(p, "data");
    put32(p, std::uint32_t(dataBytes));
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h)
        throw std::runtime_error(fmt::format("{}: write failed", path_));
}

void WavWriter::write(const float* interleaved, std::size_t frames) {
    if (!file_) throw std::runtime_error("WAV writer: write before open");
    const std::size_t samples = frames * std::size_t(channels_);
    // Checked before anything is written, so a refused call leaves the file as it was and close
    // can still finish it.
    if ((frames_ + frames) * std::size_t(channels_) * 2 > kMaxDataBytes)
        throw std::runtime_error(fmt::format("{}: WAV size limit reached", path_));
    unsigned char buf[2048];  // converted in small pieces: no allocation per call
    for (std::size_t done = 0; done < samples;) {
        // A piece holds up to 1024 samples and may split a frame, which is harmless because the
        // pieces follow on in the file.
        const std::size_t n = std::min(samples - done, sizeof buf / 2);
        unsigned char* p = buf;
        for (std::size_t i = 0; i < n; ++i) {
            const float x = interleaved[done + i];
            // clamp would let NaN through, and lrint has no meaningful result for it, so it
            // becomes silence.
            const float s = std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f);
            put16(p, std::uint16_t(std::int16_t(std::lrint(s * 32767.0f))));
        }
        if (std::fwrite(buf, 2, n, file_) != n)
            throw std::runtime_error(fmt::format("{}: write failed", path_));
        done += n;
    }
    // Reached only when every piece was written, so the header never counts the frames of a failed
    // call.
    frames_ += frames;
}

void WavWriter::close() {
    if (!file_) return;
    // writeHeader still needs file_, so it is cleared only afterwards, but before any throw. A
    // later close, including the destructor's, then returns at once instead of closing the handle
    // twice.
    std::FILE* f = file_;
    bool ok = std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        try {
            writeHeader(frames_ * std::size_t(channels_) * 2);
        } catch (const std::runtime_error&) {
            ok = false;
        }
    }
    file_ = nullptr;
    // fclose stands first in the condition so that it runs even when the header could not be
    // rewritten.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw std::runtime_error(fmt::format("{}: could not finish the WAV file", path_));
}

}  // namespace sf
