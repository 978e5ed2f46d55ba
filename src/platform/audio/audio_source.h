#pragma once
// An audio channel on an entity: one clip, its volume, pitch, pan, loop and mute. A spatial
// source is panned by where its entity is when it plays. Every play request is written to the
// trace.
#include <string>

#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace sf {

class AudioSource : public Component {
    SF_COMPONENT(AudioSource)
public:
    SoundRef clip;
    float volume = 1, pitch = 1, pan = 0;
    bool loop = false, mute = false, playOnEnable = false, spatial = false;
    std::string label;  // the name the trace shows (default: the clip's)
    static void describe(ClassBuilder<AudioSource>& c);

    void setClip(const std::string& name);
    void setVolume(float v);
    void setPitch(float p);
    void setPan(float p);
    void setMute(bool m);
    void setLoop(bool l);
    void play();
    void stop();
    bool isPlaying() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void push();
    ChannelId ch_;
};

// The sound service: the mixer, the synthesized clips and where the mix goes.
class AudioSystem {
public:
    explicit AudioSystem(Mixer& m, const class ClipBank& clips) : mixer(m), clips(clips) {}
    Mixer& mixer;
    const ClipBank& clips;
};

}  // namespace sf
