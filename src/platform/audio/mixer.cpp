/*
 * Sums the playing channels into interleaved stereo, scales the sum by the master volume and bends
 * its peaks under a ceiling. Calls that take a handle lock the mutex, then find turns the handle
 * into a live channel or null; the private helpers expect the lock to be held already, as the
 * mutex is not recursive. mix and skip hand live, playing channels to mixChannel or advance.
 * Playing implies a clip with at least one frame: play checks it, and setClip and destroyChannel
 * clear the flag, so those helpers use the clip untested.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/music.h"

namespace sf {

// The room above the knee is 0.891 - 0.7 = 0.191, so x = 1 gives 0.7 + 0.191 * tanh(0.3 / 0.191),
// about 0.875. The curve leaves the knee with slope 1, so the two parts join without a corner.
float softClip(float x) {
    const float a = std::abs(x);
    if (a <= kSoftClipKnee) return x;
    const float room = kSoftClipCeiling - kSoftClipKnee;
    return std::copysign(kSoftClipKnee + room * std::tanh((a - kSoftClipKnee) / room), x);
}

Mixer::Mixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : kAudioRate) {}

Mixer::Channel* Mixer::find(ChannelId id) {
    if (id.slot >= channels_.size()) return nullptr;
    Channel& ch = channels_[id.slot];
    // A handle kept after destroyChannel no longer matches the slot's generation. The parity test
    // refuses a number that marks a free slot, such as the 0 of a default ChannelId.
    return ch.generation == id.generation && (ch.generation & 1u) ? &ch : nullptr;
}

const Mixer::Channel* Mixer::find(ChannelId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

ChannelId Mixer::createChannel() {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [](const Channel& c) { return (c.generation & 1u) == 0; });
    if (it == channels_.end()) it = channels_.insert(channels_.end(), Channel{});
    // A reused slot goes on counting: created at 1, destroyed at 2, created again at 3, so the
    // first handle stays dead. The number is saved here because the reset clears it.
    const std::uint32_t generation = it->generation + 1;
    *it = Channel{};
    it->generation = generation;
    return {std::uint32_t(it - channels_.begin()), generation};
}

void Mixer::destroyChannel(ChannelId id) {
    std::shared_ptr<const Clip> release;  // freed after unlocking
    std::lock_guard lock(mutex_);
    if (Channel* ch = find(id)) {
        release = std::move(ch->clip);
        ch->playing = false;
        ++ch->generation;
    }
}

std::size_t Mixer::channelCount() const {
    std::lock_guard lock(mutex_);
    return std::size_t(std::count_if(channels_.begin(), channels_.end(),
                                     [](const Channel& c) { return (c.generation & 1u) != 0; }));
}

namespace {
constexpr std::size_t kScoreWindow = 4096;  // frames mixed from a score at a time: ~0.1 s
}  // namespace

void Mixer::setClip(ChannelId id, std::shared_ptr<const Clip> clip) {
    // Made here, outside the lock, so the audio thread never allocates.
    std::vector<float> window(clip && clip->score ? kScoreWindow : 0);
    std::lock_guard lock(mutex_);
    if (Channel* ch = find(id)) {
        std::swap(ch->clip, clip);  // the old clip leaves with `clip`, after the lock is gone
        std::swap(ch->window, window);
        // An empty window makes sampleAt refill on its first read; otherwise samples of the old
        // clip could be heard.
        ch->windowFrames = 0;
        ch->playing = false;
        ch->pos = 0;
    }
}

float Mixer::sampleAt(Channel& ch, std::size_t i) {
    const Clip& c = *ch.clip;
    if (!c.score) return c.samples[i];
    // The subtraction is unsigned: when i lies before the window, as after a loop or a restart, it
    // wraps to a huge number, so one test covers both sides.
    if (i - ch.windowFrom >= ch.windowFrames) {
        ch.windowFrom = i;
        ch.windowFrames = std::min(ch.window.size(), c.scoreFrames - i);
        std::span<float> w(ch.window.data(), ch.windowFrames);
        std::fill(w.begin(), w.end(), 0.0f);
        c.score->addTo(i, w);
    }
    return ch.window[i - ch.windowFrom];
}

void Mixer::setVolume(ChannelId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Channel* ch = find(id)) ch->volume = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::volume(ChannelId id) const {
    std::lock_guard lock(mutex_);
    const Channel* ch = find(id);
    return ch ? ch->volume : 0.0f;
}

void Mixer::setPitch(ChannelId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Channel* ch = find(id)) ch->pitch = std::clamp(pitch, 1.0f / kMaxPitch, kMaxPitch);
}

float Mixer::pitch(ChannelId id) const {
    std::lock_guard lock(mutex_);
    const Channel* ch = find(id);
    return ch ? ch->pitch : 0.0f;
}

void Mixer::setMute(ChannelId id, bool muted) {
    std::lock_guard lock(mutex_);
    if (Channel* ch = find(id)) ch->muted = muted;
}

bool Mixer::muted(ChannelId id) const {
    std::lock_guard lock(mutex_);
    const Channel* ch = find(id);
    return ch && ch->muted;
}

void Mixer::setPan(ChannelId id, float pan) {
    std::lock_guard lock(mutex_);
    if (Channel* ch = find(id)) ch->pan = std::clamp(pan, -1.0f, 1.0f);
}

float Mixer::pan(ChannelId id) const {
    std::lock_guard lock(mutex_);
    const Channel* ch = find(id);
    return ch ? ch->pan : 0.0f;
}

void Mixer::setLoop(ChannelId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Channel* ch = find(id)) ch->loop = loop;
}

bool Mixer::looping(ChannelId id) const {
    std::lock_guard lock(mutex_);
    const Channel* ch = find(id);
    return ch && ch->loop;
}

void Mixer::play(ChannelId id) {
    std::lock_guard lock(mutex_);
    if (Channel* ch = find(id)) {
        ch->pos = 0;
        // With no clip or an empty one the channel stays stopped. Mixing relies on this, as it
        // wraps positions by the frame count, which must not be 0.
        ch->playing = ch->clip && ch->clip->frames() > 0;
    }
}

void Mixer::stop(ChannelId id) {
    std::lock_guard lock(mutex_);
    if (Channel* ch = find(id)) {
        ch->playing = false;
        ch->pos = 0;
    }
}

bool Mixer::isPlaying(ChannelId id) const {
    std::lock_guard lock(mutex_);
    const Channel* ch = find(id);
    return ch && ch->playing;
}

double Mixer::position(ChannelId id) const {
    std::lock_guard lock(mutex_);
    const Channel* ch = find(id);
    return ch && ch->clip ? ch->pos / ch->clip->sampleRate : 0.0;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

// Adds the channel into both sides of `out`.
void Mixer::mixChannel(Channel& ch, float* out, std::size_t frames) const {
    const std::size_t size = ch.clip->frames();
    const auto n = double(size);
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 in a 44100 Hz mixer moves on by
    // 0.5.
    const double step = double(ch.pitch) * ch.clip->sampleRate / rate_;
    if (ch.muted || ch.clip->silent()) {  // keep time without the arithmetic
        advance(ch, frames);
        return;
    }
    // At pan 0.5 the left factor is 0.5 and the right one is min(1, 1.5) = 1.
    const float left = ch.volume * std::min(1.0f, 1 - ch.pan), right = ch.volume * std::min(1.0f, 1 + ch.pan);
    for (std::size_t i = 0; i < frames; ++i) {
        if (ch.pos >= n) {
            if (!ch.loop) {
                ch.playing = false;
                return;
            }
            // Keeps the overshoot, so a loop stays in time: with 1000 frames, position 1003.5 goes
            // on at 3.5. One step can be longer than a very short clip, which a single subtraction
            // would not cover.
            ch.pos = std::fmod(ch.pos, n);
        }
        const auto j = std::size_t(ch.pos);
        const float frac = float(ch.pos - double(j));
        const float a = sampleAt(ch, j);
        // The last frame has no successor: a loop blends towards its first frame, a single play
        // towards silence.
        const float b = j + 1 < size ? sampleAt(ch, j + 1) : (ch.loop ? sampleAt(ch, 0) : 0.0f);
        const float v = a + (b - a) * frac;
        out[2 * i] += left * v;
        out[2 * i + 1] += right * v;
        ch.pos += step;
    }
}

void Mixer::advance(Channel& ch, std::size_t frames) const {
    const auto n = double(ch.clip->frames());
    // The step of mixChannel taken for the whole block at once, so a channel unmuted later goes on
    // from where the time has brought it.
    ch.pos += double(ch.pitch) * ch.clip->sampleRate / rate_ * double(frames);
    if (ch.pos >= n) {
        if (ch.loop) ch.pos = std::fmod(ch.pos, n);
        else ch.playing = false;
    }
}

void Mixer::skip(std::size_t frames) {
    std::lock_guard lock(mutex_);
    for (Channel& ch : channels_)
        if ((ch.generation & 1u) && ch.playing) advance(ch, frames);
}

void Mixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (Channel& ch : channels_)
        if ((ch.generation & 1u) && ch.playing) mixChannel(ch, out, frames);
    const float master = master_;
    // Limiting comes after the sum and the master volume, so channels that are loud only together
    // are still held under the ceiling.
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] = softClip(out[i] * master);
}

}  // namespace sf
