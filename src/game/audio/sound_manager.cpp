/*
 * Gives each catalogue entry an audio channel of its own and plays entries by name. onStart
 * creates the channels and starts the looping entries; until then a Sound has no source and its
 * Play returns at once. Requests by name go through find to Sound::Play, which varies volume and
 * pitch and remembers the pitch for the next play.
 */
#include "game/audio/sound_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/audio/fade_audio_source.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace sf::game {

void Sound::describe(FieldTable<Sound>& t) {
    t.field("name", &Sound::name).field("clip", &Sound::clip).field("volume", &Sound::volume)
        .field("pitch", &Sound::pitch).field("volVariance", &Sound::volVariance)
        .field("pitchVariance", &Sound::pitchVariance).field("loop", &Sound::loop);
}

// --- Sound ------------------------------------------------------------------------------------

void Sound::SetSource(AudioSource* channel) {
    source = channel;
    if (!channel) return;
    channel->label = name;  // the trace names the sound as the catalogue does
    channel->setClip(clip.name);
    channel->setLoop(loop);
}

void Sound::Play(float pan) {
    // A failed play is dropped quietly: a missing sound must never stop the game.
    try {
        AudioSource* ch = source.get();
        if (!ch) return;
        // The variance is the full width of the range, as a share of the base: 0.7 with variance
        // 0.1 gives volumes from 0.665 to 0.735.
        float v = rng().range(-volVariance / 2, volVariance / 2);
        ch->setVolume(volume * (1 + v));
        // Rapid repeats (the ship's shots) must not sound alike: a pitch too near the last one
        // moves to the other side of it.
        float p = rng().range(-pitchVariance / 2, pitchVariance / 2);
        // A quarter of the range is the least distance between two plays. With pitch 1 and
        // variance 0.1 the step is 0.025: after 1.02, a draw of 1.01 is too near, so p becomes
        // 0.02 - 0.025 = -0.005 and the pitch 0.995. Moving towards the base keeps the result
        // within the range.
        float step = pitchVariance / 4;
        if (lastPitch != 0 && std::abs(pitch * (1 + p) - lastPitch) < pitch * step) {
            float last = lastPitch / pitch - 1;
            p = last + (last > 0 ? -step : step);
        }
        lastPitch = pitch * (1 + p);
        ch->setPitch(lastPitch);
        ch->setPan(pan);
        ch->play();
    } catch (...) {
    }
}

// --- SoundManager -----------------------------------------------------------------------------

void SoundManager::describe(ClassBuilder<SoundManager>& c) {
    c.field("sounds", &SoundManager::sounds);
    c.method("PlaySound", &SoundManager::PlaySound).method("FadeInSound", &SoundManager::FadeInSound);
}

void SoundManager::onCreate() {
    if (SoundManager* old = instance.get(); old && old != this) {
        log::info("error: too many SoundManagers active");
        world().destroy(old);
        return;
    }
    instance = this;
}

void SoundManager::onStart() {
    for (size_t i = 0; i < sounds.size(); ++i) {
        Entity* child = world().createEntity("Sound_" + std::to_string(i) + "_" + sounds[i].name, &entity());
        sounds[i].SetSource(child->addComponent<AudioSource>());
    }
    // Looping entries (the music) start with the scene, at their base volume and pitch.
    for (Sound& s : sounds)
        if (s.loop && s.source) {
            // Set directly and not through Sound::Play, so there is no random variation and
            // lastPitch stays 0.
            s.source->setVolume(s.volume);
            s.source->setPitch(s.pitch);
            s.source->play();
        }
}

Sound* SoundManager::find(std::string_view name) {
    // With duplicate names the first entry wins. The result points into the vector, so it must not
    // be kept across a change to sounds.
    auto it = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
    if (it != sounds.end()) return &*it;
    log::info(fmt::format("SoundManager: no sound with said name: {}", name));
    return nullptr;
}

void SoundManager::PlaySound(const std::string& _name) {
    if (Sound* s = find(_name)) s->Play();
}

void SoundManager::PlaySoundAt(std::string_view _name, Vec3 at) {
    // Only the x position decides the pan.
    if (Sound* s = find(_name)) s->Play(AudioListener::panAt(world(), at.x));
}

void SoundManager::FadeInSound(const std::string& _name) {
    // Fades from the channel's present volume to 1 over one second. It does not start playback,
    // and with no channel the routine ends at once.
    if (Sound* s = find(_name)) startRoutine(FadeAudioSource::StartFade(s->source.get(), 1, 1), "StartFade");
}

void playSound(std::string_view name, const Entity* at) {
    SoundManager* m = SoundManager::instance.get();
    if (!m) return;
    if (at) m->PlaySoundAt(name, at->position());
    else if (Sound* s = m->find(name)) s->Play();
}

}  // namespace sf::game
