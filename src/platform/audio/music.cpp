/*
 * Turns a JSON song into events and the events into sound. parseMusic reads the channels first,
 * because they decide what a pattern token means, then the patterns, and then chains the patterns
 * in song order into events with absolute step numbers. scoreMusic converts steps to frames, lets
 * each sound last until its channel's next event and synthesizes every distinct sound once.
 * MusicScore::addTo mixes a requested stretch of the endless loop from those sounds; renderMusic
 * uses it for one whole loop, while scoredClip hands the score itself to a clip. Specs, tracks and
 * per-channel event lists share one channel index.
 */
#include "platform/audio/music.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "platform/audio/json_fields.h"
#include "platform/audio/layer_json.h"
#include "platform/audio/parallel.h"

namespace sf {
namespace {

using audio_detail::JsonFields;

constexpr double kMaxLoopSeconds = 120;
constexpr std::size_t kMaxPatternSteps = 1024;
constexpr double kCutFadeSeconds = 0.004;  // short enough to feel instant, long enough not to click

// What parsePattern needs to resolve a channel's tokens. It lives only during parsing; the voices
// themselves are in the MusicTrack with the same index.
struct ChannelSpec {
    std::string name;
    int instrument = -1;                 // voice index of the note instrument
    std::map<std::string, int> hits;     // token -> voice index
};

std::vector<std::string> splitSteps(const std::string& text) {
    std::vector<std::string> steps;
    std::istringstream in(text);
    for (std::string token; in >> token;) steps.push_back(token);
    return steps;
}

// Appends one track and one spec per channel, in the same order, so index c means the same channel
// in both vectors and later in Pattern::events.
void parseChannels(JsonFields& f, Music& music, std::vector<ChannelSpec>& specs) {
    const nlohmann::json* channels = f.object("channels");
    if (!channels || channels->empty()) f.fail("channels", "expected an object of channels");
    for (const auto& [name, value] : channels->items()) {
        JsonFields c(value, f.file(), f.pointer("channels") + "/" + name);
        MusicTrack track;
        ChannelSpec spec{name, -1, {}};
        track.volume = c.number("volume", 1, 0, 4);
        if (const nlohmann::json* inst = c.object("instrument")) {
            // The instrument is pushed before the hits, so when there is one it is voice 0 and the
            // hits start at 1; without it they start at 0.
            spec.instrument = 0;
            track.voices.push_back(audio_detail::parseLayer(*inst, f.file(), c.pointer("instrument"),
                                                            audio_detail::LayerUse::Instrument));
        }
        if (const nlohmann::json* hits = c.object("hits")) {
            for (const auto& [token, layer] : hits->items()) {
                // These tokens could not work as hits: parsePattern tests "." and "-" first, a hit
                // named like a note would hide that note because hits are looked up before notes,
                // and a name containing a blank would be split by splitSteps.
                if (token == "." || token == "-" || noteFrequency(token) > 0 ||
                    token.find_first_of(" \t\n") != std::string::npos || token.empty())
                    audio_detail::fail(f.file(), c.pointer("hits") + "/" + token,
                                       "a hit name must not be empty, a note, \".\" or \"-\"");
                spec.hits[token] = int(track.voices.size());
                track.voices.push_back(audio_detail::parseLayer(
                    layer, f.file(), c.pointer("hits") + "/" + token, audio_detail::LayerUse::Effect));
            }
        }
        if (track.voices.empty()) c.fail("instrument", "a channel needs an instrument or hits");
        c.rejectUnknown();
        music.tracks.push_back(std::move(track));
        specs.push_back(std::move(spec));
    }
}

struct Pattern {
    std::size_t steps = 0;
    std::vector<std::vector<MusicEvent>> events;  // per channel, steps relative to the pattern
};

// Resolves the step strings of one pattern into events per channel. Steps are pushed in ascending
// order, which the gate computation in scoreMusic depends on.
Pattern parsePattern(const nlohmann::json& value, const std::string& file, const std::string& ptr,
                     const std::vector<ChannelSpec>& specs) {
    JsonFields f(value, file, ptr);
    Pattern p;
    p.events.resize(specs.size());
    bool first = true;
    for (std::size_t c = 0; c < specs.size(); ++c) {
        const ChannelSpec& spec = specs[c];
        // A channel the pattern leaves out gets no events, so its previous sound may ring on
        // through the whole pattern.
        if (!f.has(spec.name)) continue;
        const std::vector<std::string> steps = splitSteps(f.string(spec.name, ""));
        if (steps.empty() || steps.size() > kMaxPatternSteps)
            f.fail(spec.name, fmt::format("expected 1 to {} steps", kMaxPatternSteps));
        // A pattern has a single length, by which parseMusic advances the song, so its channels
        // have to agree on it.
        if (!first && steps.size() != p.steps)
            f.fail(spec.name, fmt::format("has {} steps, other channels of this pattern have {}",
                                          steps.size(), p.steps));
        first = false;
        p.steps = steps.size();
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const std::string& tok = steps[s];
            // No event is stored: the gap to the next event simply grows, and the earlier sound
            // gets that much longer to play.
            if (tok == ".") continue;
            if (tok == "-") {
                p.events[c].push_back({s, MusicEvent::kCut, 0});
            } else if (auto hit = spec.hits.find(tok); hit != spec.hits.end()) {
                p.events[c].push_back({s, hit->second, 0});
            } else if (const float freq = noteFrequency(tok); freq > 0) {
                if (spec.instrument < 0)
                    f.fail(spec.name, fmt::format("step {}: note \"{}\" but the channel has no instrument",
                                                  s + 1, tok));
                p.events[c].push_back({s, spec.instrument, freq});
            } else {
                f.fail(spec.name, fmt::format("step {}: unknown step \"{}\"", s + 1, tok));
            }
        }
    }
    f.rejectUnknown();
    // Still true when none of the known channels appeared, in which case the pattern would have no
    // length.
    if (first) audio_detail::fail(file, ptr, "a pattern needs at least one channel");
    return p;
}

// Renders one sound of a track into `out`, faded out quickly if the next event cuts it.
void renderEvent(const SynthLayer& voice, std::uint32_t seed, std::size_t gate, float gain, int rate,
                 std::vector<float>& out) {
    // The full length includes the voice's delay. With 24000 full frames, a gate of 6000 and a
    // fade of 192 (4 ms at 48 kHz), 6192 frames are rendered, so the fade overlaps the start of
    // the next event.
    const std::size_t full = layerFrames(voice, rate);
    const auto fade = std::size_t(kCutFadeSeconds * rate);
    const std::size_t len = std::min(full, gate + fade);
    out.assign(len, 0.0f);
    // renderLayer does not apply the delay, so it is done here by offsetting the span. Capping it
    // at len keeps subspan valid when the sound is cut before its delay is over; the result is
    // then silence.
    const auto delay = std::min(len, std::size_t(std::lround(double(voice.delay) * rate)));
    renderLayer(voice, seed, std::span<float>(out).subspan(delay), gain, rate);
    // A complete fade runs from factor 1 at the gate down to 1/fade on the last frame. If the rate
    // is so low that fade is 0, len cannot exceed gate and the loop with its division never runs.
    if (full > gate)
        for (std::size_t i = gate; i < len; ++i) out[i] *= float(len - i) / float(fade);
}

// Built-in division truncates toward zero: -1 / 8 is 0, but the floor wanted here is -1. addTo
// needs this for sounds that began in an earlier repetition.
long long floorDiv(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

void MusicScore::addTo(std::size_t from, std::span<float> out) const {
    // Without frames the modulo below would divide by zero.
    if (frames == 0 || out.empty()) return;
    const auto loop = (long long)frames;
    // Only the start is reduced to the first loop; hi may lie several loops further on, and the
    // repeat loop below covers that.
    const auto lo = (long long)(from % frames), hi = lo + (long long)out.size();
    // Placement order, and each placement's repeats in time order: the same sums, in the same
    // order, as rendering the whole loop.
    for (const Placement& p : placements) {
        const std::vector<float>& s = sounds[p.sound];
        const auto start = (long long)p.start, len = (long long)s.size();
        // Starts at the first repeat whose end lies beyond lo. With a loop of 1000, a sound of 300
        // frames at 900 and lo = 0, floorDiv(-1200, 1000) + 1 is -1, so the sound begins at -100
        // and its last 200 frames land on the loop's beginning.
        for (long long m = floorDiv(lo - start - len, loop) + 1; start + m * loop < hi; ++m) {
            const long long at = start + m * loop;
            for (long long t = std::max(lo, at), end = std::min(hi, at + len); t < end; ++t)
                out[std::size_t(t - lo)] += s[std::size_t(t - at)];
        }
    }
}

// Accepts a capital letter A to G, an optional # or b, and one octave digit from 0 to 8;
// everything else gives 0, which callers test to tell notes from other tokens.
float noteFrequency(std::string_view name) {
    static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return 0;
    int semi = kSemis[name[0] - 'A'];
    std::size_t i = 1;
    if (name.size() == 3) {
        if (name[1] == '#') ++semi;
        else if (name[1] == 'b') --semi;
        else return 0;
        i = 2;
    }
    if (name[i] < '0' || name[i] > '8') return 0;
    // MIDI numbering, with A4 = 12 * 5 + 9 = 69. Accidentals may cross the octave: Cb4 has semi -1
    // and gives 59, the same as B3.
    const int midi = 12 * (name[i] - '0' + 1) + semi;
    return float(440.0 * std::exp2((midi - 69) / 12.0));
}

Music parseMusic(const nlohmann::json& root, const std::string& file) {
    JsonFields f(root, file, "");
    if (f.string("type", "") != "music") f.fail("type", "expected \"music\"");
    Music music;
    const float tempo = f.number("tempo", 120, 20, 400);
    const auto perBeat = f.integer("stepsPerBeat", 4, 1, 16);
    // At tempo 120 with 4 steps per beat a step lasts 60 / 480 = 0.125 s.
    music.stepSeconds = 60.0 / (double(tempo) * double(perBeat));
    music.volume = f.number("volume", 1, 0, 4);
    music.seed = std::uint32_t(f.integer("seed", 1, 0, 0xFFFFFFFF));

    std::vector<ChannelSpec> specs;
    parseChannels(f, music, specs);

    const nlohmann::json* patterns = f.object("patterns");
    if (!patterns || patterns->empty()) f.fail("patterns", "expected an object of patterns");
    // Every pattern is parsed, even one the song never plays, so mistakes in it are still
    // reported.
    std::map<std::string, Pattern> parsed;
    for (const auto& [name, value] : patterns->items())
        parsed.emplace(name, parsePattern(value, file, f.pointer("patterns") + "/" + name, specs));

    const nlohmann::json* song = f.array("song");
    if (!song || song->empty()) f.fail("song", "expected a list of pattern names");
    for (std::size_t i = 0; i < song->size(); ++i) {
        const std::string ptr = f.pointer("song") + "/" + std::to_string(i);
        const nlohmann::json& entry = (*song)[i];
        if (!entry.is_string()) audio_detail::fail(file, ptr, "expected a pattern name");
        const auto it = parsed.find(entry.get<std::string>());
        if (it == parsed.end())
            audio_detail::fail(file, ptr, fmt::format("unknown pattern \"{}\"", entry.get<std::string>()));
        for (std::size_t c = 0; c < specs.size(); ++c)
            for (MusicEvent e : it->second.events[c]) {
                // The event is a copy, so a pattern can be used again at another place. The offset
                // is the length of the song so far, which keeps each track's events ordered by
                // step.
                e.step += music.steps;
                music.tracks[c].events.push_back(e);
            }
        music.steps += it->second.steps;
        // Checked after each entry, so an overlong song list stops here before its events pile up.
        // Exactly the limit is still allowed.
        if (music.seconds() > kMaxLoopSeconds)
            audio_detail::fail(file, ptr, fmt::format("the song is longer than {} s", kMaxLoopSeconds));
    }
    f.rejectUnknown();
    return music;
}

namespace {
// Rounds from the song's start instead of adding up rounded steps, so the error never accumulates.
// At 5538.46 frames per step, steps 1, 2 and 3 fall on 5538, 11077 and 16615; gates of equal step
// counts can therefore differ by a frame.
std::size_t stepFrame(const Music& music, std::size_t step, int rate) {
    return std::size_t(std::lround(double(step) * music.stepSeconds * rate));
}
}  // namespace

std::size_t musicFrames(const Music& music, int rate) { return stepFrame(music, music.steps, rate); }

MusicScore scoreMusic(const Music& music, int rate) {
    MusicScore score;
    const auto frameOf = [&](std::size_t step) { return stepFrame(music, step, rate); };
    const std::size_t loop = musicFrames(music, rate);
    score.frames = loop;
    if (loop == 0) return score;

    // Songs repeat themselves: a sound with the same voice, pitch and length renders to the same
    // samples, so each distinct one is synthesized once (in parallel), then placed in order.
    struct Sound {
        // The event pointer refers into the caller's Music, which stays unchanged and alive during
        // scoreMusic.
        std::size_t track;
        const MusicEvent* event;
        std::size_t gate;
        std::vector<float> samples;
    };
    using Key = std::tuple<std::size_t, int, float, std::size_t>;  // track, voice, pitch, gate
    std::map<Key, std::size_t> index;
    std::vector<Sound> sounds;
    for (std::size_t t = 0; t < music.tracks.size(); ++t) {
        const auto& ev = music.tracks[t].events;
        for (std::size_t i = 0; i < ev.size(); ++i) {
            // A cut makes no sound of its own; it acts only as the next event that ends the gate
            // of the one before it.
            if (ev[i].voice == MusicEvent::kCut) continue;
            const std::size_t start = frameOf(ev[i].step);
            // The last event of the loop is cut by the first one of the next repetition.
            const std::size_t next = i + 1 < ev.size() ? frameOf(ev[i + 1].step) : loop + frameOf(ev[0].step);
            // sounds.size() is the index a new sound is about to get; for a known key the map
            // keeps the old one. A channel's only event gets a gate of one whole loop.
            const auto [it, fresh] = index.try_emplace(Key{t, ev[i].voice, ev[i].frequency, next - start}, sounds.size());
            if (fresh) sounds.push_back({t, &ev[i], next - start, {}});
            score.placements.push_back({start, it->second});
        }
    }
    // Each job writes only the samples of its own entry, and the vector no longer grows, so the
    // jobs need no lock.
    audio_detail::parallelFor(sounds.size(), [&](std::size_t k) {
        Sound& s = sounds[k];
        const MusicTrack& track = music.tracks[s.track];
        SynthLayer voice = track.voices[std::size_t(s.event->voice)];
        if (s.event->frequency > 0) voice.frequency = s.event->frequency;
        // Depends on the track but not on the event. That is what lets repeated notes share one
        // rendering; a seed per event would make the deduplication above wrong.
        const std::uint32_t seed = music.seed + std::uint32_t(s.track) * 0x9E3779B9u;
        renderEvent(voice, seed, s.gate, track.volume * music.volume, rate, s.samples);
    });
    // Keeps the order, because Placement::sound indexes this vector.
    for (Sound& s : sounds) score.sounds.push_back(std::move(s.samples));
    return score;
}

// Takes over the score and shares it as const, so copies of the clip need not copy the sounds. An
// empty loop leaves the clip without a score.
Clip scoredClip(MusicScore score, int rate) {
    Clip clip;
    clip.sampleRate = rate;
    clip.scoreFrames = score.frames;
    if (score.frames > 0) clip.score = std::make_shared<const MusicScore>(std::move(score));
    return clip;
}

Clip renderMusic(const Music& music, int rate) {
    const MusicScore score = scoreMusic(music, rate);
    Clip clip;
    clip.sampleRate = rate;
    // addTo adds to what is there, so the buffer must start at zero.
    clip.samples.assign(score.frames, 0.0f);
    score.addTo(0, clip.samples);
    return clip;
}

}  // namespace sf
