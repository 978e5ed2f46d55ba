#pragma once
// Software mixer: channels that each play one clip with volume, pitch, pan, mute and loop, summed
// into interleaved stereo under a master volume and a soft limiter.
//
// Thread-safety: mix() runs on the audio thread while the game thread changes channels; every
// call takes one mutex for a short moment. mix() never allocates and never frees a clip (a clip
// replaced or dropped by the game thread is released there). Handles of destroyed channels are
// ignored by setters and read as silent by getters.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/clip.h"

namespace sf {

struct ChannelId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 = no channel
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ChannelId&) const = default;
};

class Mixer {
public:
    static constexpr float kMaxPitch = 16;

    explicit Mixer(int sampleRate = kAudioRate);

    ChannelId createChannel();
    void destroyChannel(ChannelId id);
    std::size_t channelCount() const;

    // Replacing the clip stops the channel.
    void setClip(ChannelId id, std::shared_ptr<const Clip> clip);
    void setVolume(ChannelId id, float volume);  // clamped to 0..1
    float volume(ChannelId id) const;
    void setPitch(ChannelId id, float pitch);    // playback speed, clamped to 1/kMaxPitch..kMaxPitch
    float pitch(ChannelId id) const;
    void setMute(ChannelId id, bool muted);      // a muted channel keeps its place
    bool muted(ChannelId id) const;
    // -1 full left .. 1 full right; the far side fades out, the near side keeps its level, so a
    // centred channel sounds as loud as before.
    void setPan(ChannelId id, float pan);
    float pan(ChannelId id) const;
    void setLoop(ChannelId id, bool loop);
    bool looping(ChannelId id) const;

    void play(ChannelId id);  // from the start, also when already playing
    void stop(ChannelId id);
    bool isPlaying(ChannelId id) const;
    double position(ChannelId id) const;  // seconds into the clip

    void setMasterVolume(float volume);   // clamped to 0..1
    float masterVolume() const;

    int sampleRate() const { return rate_; }

    // Writes `frames` interleaved stereo frames (2 floats each) into `stereoOut`.
    void mix(float* stereoOut, std::size_t frames);
    // Moves every playing channel on by `frames` as mix() would, without making the sound.
    void skip(std::size_t frames);

private:
    struct Channel {
        std::uint32_t generation = 0;  // even = free slot, odd = live
        std::shared_ptr<const Clip> clip;
        float volume = 1, pitch = 1, pan = 0;
        bool muted = false, loop = false, playing = false;
        double pos = 0;  // in clip samples
        // A scored clip's samples from windowFrom on, mixed from its score as playing reaches them.
        std::vector<float> window;
        std::size_t windowFrom = 0, windowFrames = 0;
    };
    static float sampleAt(Channel& ch, std::size_t i);
    Channel* find(ChannelId id);
    const Channel* find(ChannelId id) const;
    void advance(Channel& ch, std::size_t frames) const;  // time passes, no sound made
    void mixChannel(Channel& ch, float* out, std::size_t frames) const;

    const int rate_;
    mutable std::mutex mutex_;
    std::vector<Channel> channels_;
    float master_ = 1;
};

// The limiter applied to the mixed sum: unchanged up to kSoftClipKnee, then bending smoothly
// towards kSoftClipCeiling (-1 dBFS, headroom for the converters), never beyond it.
constexpr float kSoftClipKnee = 0.7f;
constexpr float kSoftClipCeiling = 0.891f;
float softClip(float x);

}  // namespace sf
