/*
 * Reads a 16-bit PCM WAV file whole into memory and turns it into a mono float clip at the
 * caller's rate. loadWav walks the chunks, hands the fmt chunk to parseFormat, and uses the
 * resulting format to cut the data chunk into frames. The frames are averaged to mono and then go
 * through resample. A check that fails ends in bad, which throws with the path in front, so the
 * caller never receives a partly filled clip.
 */
#include "platform/audio/wav_reader.h"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace sf {
namespace {

constexpr std::size_t kMaxFileBytes = 64u << 20;  // far above any game sound; refuses junk early

// Built from single bytes, so neither the host's byte order nor the alignment of p matters. Each
// byte is widened before the shift; otherwise a top byte of 0x80 or more would be shifted into the
// sign bit of an int.
std::uint32_t u32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

struct Format {
    int channels = 0;
    int rate = 0;
};

[[noreturn]] void bad(const std::string& path, std::string_view why) {
    throw std::runtime_error(fmt::format("{}: {}", path, why));
}

// The caller guarantees `size` readable bytes at p. The two length checks come before the reads
// they cover.
Format parseFormat(const std::string& path, const unsigned char* p, std::uint32_t size) {
    if (size < 16) bad(path, "fmt chunk is too short");
    std::uint16_t tag = u16(p);
    if (tag == 0xFFFE) {  // extensible: the real format is the first field of the sub-format GUID
        if (size < 40) bad(path, "extensible fmt chunk is too short");
        tag = u16(p + 24);
    }
    if (tag != 1) bad(path, fmt::format("unsupported WAV encoding {} (only PCM)", tag));
    // A rate too large for int turns negative here and is refused by the range check below.
    const Format f{u16(p + 2), int(u32(p + 4))};
    const int bits = u16(p + 14);
    if (bits != 16) bad(path, fmt::format("unsupported sample size {} bits (only 16)", bits));
    if (f.channels != 1 && f.channels != 2)
        bad(path, fmt::format("unsupported channel count {} (mono or stereo)", f.channels));
    if (f.rate < 8000 || f.rate > 192000) bad(path, fmt::format("unsupported sample rate {}", f.rate));
    // loadWav steps through the samples by 2 * channels bytes, so a file with any other frame size
    // would be misread.
    if (u16(p + 12) != f.channels * 2) bad(path, "block size does not match the format");
    return f;
}

// Linear interpolation is enough for short effects; the rate rarely differs at all.
std::vector<float> resample(const std::vector<float>& in, int from, int to) {
    if (from == to || in.empty()) return in;
    // Going from 22050 to 44100, 100 samples become 200 with a step of 0.5. The last output sits
    // at position 99.5, which has no right neighbour, so it repeats sample 99.
    const auto n = std::size_t(double(in.size()) * to / from);
    std::vector<float> out(n);
    const double step = double(from) / to;
    for (std::size_t i = 0; i < n; ++i) {
        const double pos = double(i) * step;
        const auto j = std::size_t(pos);
        const float frac = float(pos - double(j));
        const float a = in[j];
        const float b = j + 1 < in.size() ? in[j + 1] : a;
        out[i] = a + (b - a) * frac;
    }
    return out;
}

}  // namespace

Clip loadWav(const std::string& path, int sampleRate) {
    // The error_code overload does not throw, so a failed lookup is reported through bad like the
    // other errors.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) bad(path, "cannot open file");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) bad(path, "cannot open file");
    const auto bytes = std::size_t(std::max<std::streamoff>(0, in.tellg()));
    if (bytes > kMaxFileBytes) bad(path, "file is too large for a sound");
    std::vector<unsigned char> data(bytes);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), std::streamsize(bytes))) bad(path, "read failed");

    if (bytes < 12 || std::string_view(reinterpret_cast<char*>(data.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(data.data()) + 8, 4) != "WAVE")
        bad(path, "not a RIFF/WAVE file");

    Format format;
    const unsigned char* pcm = nullptr;
    std::uint32_t pcmBytes = 0;
    for (std::size_t pos = 12; pos < bytes;) {
        if (bytes - pos < 8) bad(path, "truncated chunk header");
        const std::string_view id(reinterpret_cast<char*>(data.data()) + pos, 4);
        const std::uint32_t size = u32(&data[pos + 4]);
        pos += 8;
        // Compared with the bytes left rather than by adding to pos, so a huge size cannot wrap
        // round.
        if (size > bytes - pos) bad(path, fmt::format("chunk \"{}\" is truncated", id));
        if (id == "fmt ") format = parseFormat(path, &data[pos], size);
        else if (id == "data") {
            if (format.channels == 0) bad(path, "data chunk comes before the fmt chunk");
            pcm = &data[pos];
            pcmBytes = size;
        }
        // A 5-byte chunk advances pos by 6. If the file ends without the pad byte, pos lands one
        // past the end and the loop simply stops.
        pos += size + (size & 1u);  // chunks are padded to even sizes
    }
    if (format.channels == 0) bad(path, "no fmt chunk");
    if (!pcm) bad(path, "no data chunk");

    // The division drops an incomplete last frame: 10 bytes of stereo give 2 frames.
    const std::size_t frames = pcmBytes / std::size_t(2 * format.channels);
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < format.channels; ++c)
            sum += float(std::int16_t(u16(pcm + 2 * (i * std::size_t(format.channels) + std::size_t(c)))));
        // Dividing by 32768 maps -32768 to exactly -1. The channel count makes it an average:
        // stereo 16384 and 0 give 0.25.
        mono[i] = sum / (32768.0f * float(format.channels));
    }
    Clip clip;
    clip.sampleRate = sampleRate;
    clip.samples = resample(mono, format.rate, sampleRate);
    return clip;
}

}  // namespace sf
