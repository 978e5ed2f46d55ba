/*
 * Mirrors a component's sound settings onto one mixer channel. onCreate() takes the channel,
 * play() and setClip() copy all the settings to it, the other setters send just their own value,
 * and onDestroy() gives it back. Without an AudioSystem the fields still change but the channel
 * calls are skipped.
 */
#include "platform/audio/audio_source.h"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_listener.h"
#include "platform/audio/clip_bank.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sf {


void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip).field("volume", &AudioSource::volume).field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop).field("mute", &AudioSource::mute)
        .field("playOnEnable", &AudioSource::playOnEnable).field("label", &AudioSource::label)
        .field("pan", &AudioSource::pan).field("spatial", &AudioSource::spatial);
    c.method("play", &AudioSource::play).method("stop", &AudioSource::stop);
}

static AudioSystem* audio(World& w) { return w.service<AudioSystem>(); }

void AudioSource::onCreate() {
    if (auto* a = audio(world())) {
        ch_ = a->mixer.createChannel();
        push();
    }
}

// Fields written directly, without a setter, reach the mixer at the next push, such as the one in
// play().
void AudioSource::push() {
    auto* a = audio(world());
    if (!a || !ch_) return;
    a->mixer.setClip(ch_, clip.empty() ? nullptr : a->clips.find(clip.name));
    a->mixer.setVolume(ch_, volume);
    a->mixer.setPitch(ch_, pitch);
    a->mixer.setPan(ch_, pan);
    a->mixer.setLoop(ch_, loop);
    a->mixer.setMute(ch_, mute);
}

void AudioSource::setClip(const std::string& name) {
    clip.name = name;
    push();
}
void AudioSource::setVolume(float v) {
    // Held between 0 and 1, so 1.5 is stored as 1; setPitch() has no such limit.
    volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (auto* a = audio(world()); a && ch_) a->mixer.setVolume(ch_, volume);
}
void AudioSource::setPitch(float p) {
    pitch = p;
    if (auto* a = audio(world()); a && ch_) a->mixer.setPitch(ch_, pitch);
}
void AudioSource::setPan(float p) {
    pan = p < -1 ? -1 : (p > 1 ? 1 : p);
    if (auto* a = audio(world()); a && ch_) a->mixer.setPan(ch_, pan);
}
void AudioSource::setMute(bool m) {
    mute = m;
    if (auto* a = audio(world()); a && ch_) a->mixer.setMute(ch_, mute);
}
void AudioSource::setLoop(bool l) {
    loop = l;
    if (auto* a = audio(world()); a && ch_) a->mixer.setLoop(ch_, loop);
}

// The sound event is emitted before the mixer is looked up, so a recording has it even where no
// channel exists.
void AudioSource::play() {
    // Building the line costs allocations; skip it unless someone is recording.
    if (trace::isOpen()) trace::emit({{"ev", "sound"}, {"name", label.empty() ? clip.name.str() : label}});
    if (auto* a = audio(world()); a && ch_) {
        // Overwrites pan once per play(): a source that moves while sounding keeps its starting
        // pan until the next play() or setPan().
        if (spatial) pan = AudioListener::panAt(world(), entity().position().x);
        push();
        a->mixer.play(ch_);
    }
}

void AudioSource::stop() {
    if (auto* a = audio(world()); a && ch_) a->mixer.stop(ch_);
}

bool AudioSource::isPlaying() const {
    auto* a = audio(world());
    return a && ch_ && a->mixer.isPlaying(ch_);
}

// Since disabling stops the sound, enabling again starts it from here only when playOnEnable is
// set.
void AudioSource::onEnable() {
    if (playOnEnable) play();
}
void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    if (auto* a = audio(world()); a && ch_) a->mixer.destroyChannel(ch_);
    // Cleared so that later calls fail the channel test instead of using the destroyed channel.
    ch_ = {};
}

}  // namespace sf
