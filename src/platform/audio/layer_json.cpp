/*
 * Builds one SynthLayer from a JSON object, checking the range of its numbers on the way.
 * parseLayer reads the plain fields itself and passes its reader to the helpers for wave, arpeggio
 * and filters; the last two write into the same layer. A nested object gets its own reader, with
 * the parent's pointer extended, and its own rejectUnknown, since the parent's check covers just
 * the parent's keys. A missing nested object leaves its members of the layer as they were.
 */
#include "platform/audio/layer_json.h"

#include <fmt/format.h>

#include "platform/audio/json_fields.h"

namespace sf::audio_detail {
namespace {

constexpr float kMaxSeconds = 10;
constexpr std::size_t kMaxArpeggio = 32;

Wave parseWave(JsonFields& f) {
    // Tested first because the getter would hide a missing field behind its fallback.
    if (!f.has("wave")) f.fail("wave", "missing field");
    const std::string name = f.string("wave", "");
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "sine") return Wave::Sine;
    if (name == "noise") return Wave::Noise;
    f.fail("wave", fmt::format("unknown wave \"{}\"", name));
}

void parseArpeggio(JsonFields& parent, SynthLayer& l) {
    const nlohmann::json* v = parent.object("arpeggio");
    if (!v) return;
    JsonFields f(*v, parent.file(), parent.pointer("arpeggio"));
    const nlohmann::json* steps = f.array("semitones");
    if (!steps || steps->empty() || steps->size() > kMaxArpeggio)
        f.fail("semitones", fmt::format("expected a list of 1 to {} semitone offsets", kMaxArpeggio));
    // The index goes into the pointer, so a bad third offset is reported at a path ending in
    // /arpeggio/semitones/2.
    for (std::size_t i = 0; i < steps->size(); ++i)
        l.arpeggio.push_back(numberAt((*steps)[i], f.file(),
                                      f.pointer("semitones") + "/" + std::to_string(i), -48, 48));
    if (!f.has("time")) f.fail("time", "missing field");
    // The fallback 0 lies below the minimum but is never used, since the field is known to exist
    // here.
    l.arpeggioTime = f.number("time", 0, 0.001f, kMaxSeconds);
    l.arpeggioLoop = f.boolean("loop", false);
    f.rejectUnknown();
}

void parseFilters(JsonFields& parent, SynthLayer& l) {
    if (const nlohmann::json* v = parent.object("lowPass")) {
        JsonFields f(*v, parent.file(), parent.pointer("lowPass"));
        if (!f.has("cutoff")) f.fail("cutoff", "missing field");
        l.lowPass = f.number("cutoff", 0, 10, 22050);
        l.lowPassSweep = f.number("sweep", 0, -50, 50);
        l.lowPassResonance = f.number("resonance", 0, 0, 1);
        f.rejectUnknown();
    }
    if (const nlohmann::json* v = parent.object("highPass")) {
        JsonFields f(*v, parent.file(), parent.pointer("highPass"));
        if (!f.has("cutoff")) f.fail("cutoff", "missing field");
        l.highPass = f.number("cutoff", 0, 1, 22050);
        l.highPassSweep = f.number("sweep", 0, -50, 50);
        f.rejectUnknown();
    }
}

}  // namespace

SynthLayer parseLayer(const nlohmann::json& value, const std::string& file,
                      const std::string& pointer, LayerUse use) {
    JsonFields f(value, file, pointer);
    SynthLayer l;
    l.wave = parseWave(f);
    // Passing the layer's current value as the fallback keeps SynthLayer's own default when the
    // field is missing.
    l.duty = f.number("duty", l.duty, 0, 1);
    l.dutySweep = f.number("dutySweep", 0, -10, 10);
    l.attack = f.number("attack", 0, 0, kMaxSeconds);
    l.sustain = f.number("sustain", l.sustain, 0, kMaxSeconds);
    l.punch = f.number("punch", 0, 0, 4);
    l.decay = f.number("decay", l.decay, 0, kMaxSeconds);
    // An effect must state its frequency and an instrument must not. The latter would fail as an
    // unknown field anyway, but the message here tells why.
    if (use == LayerUse::Effect) {
        if (!f.has("frequency")) f.fail("frequency", "missing field");
        l.frequency = f.number("frequency", 0, 10, 22050);
    } else if (f.has("frequency")) {
        f.fail("frequency", "an instrument takes its frequency from the notes");
    }
    l.slide = f.number("slide", 0, -100, 100);
    l.deltaSlide = f.number("deltaSlide", 0, -1000, 1000);
    if (const nlohmann::json* v = f.object("vibrato")) {
        JsonFields vib(*v, file, f.pointer("vibrato"));
        l.vibratoDepth = vib.number("depth", 0, 0, 24);
        l.vibratoSpeed = vib.number("speed", 0, 0, 100);
        vib.rejectUnknown();
    }
    parseArpeggio(f, l);
    parseFilters(f, l);
    l.repeat = f.number("repeat", 0, 0, kMaxSeconds);
    l.volume = f.number("volume", 1, 0, 4);
    l.delay = f.number("delay", 0, 0, kMaxSeconds);
    // Has to follow the helpers, which read their keys through f; any earlier, a valid arpeggio
    // would be refused as unknown.
    f.rejectUnknown();
    return l;
}

}  // namespace sf::audio_detail
