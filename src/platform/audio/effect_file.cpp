/*
 * Turns the root object of an effect file into a SynthEffect. The top-level fields are read first,
 * then each layer goes to parseLayer with its own JSON pointer, so an error in the third one names
 * /layers/2. A failure throws, and no partial effect is returned.
 */
#include "platform/audio/effect_file.h"

#include <fmt/format.h>

#include "platform/audio/json_fields.h"
#include "platform/audio/layer_json.h"

namespace sf {

namespace {
constexpr std::size_t kMaxLayers = 16;
}

SynthEffect parseEffect(const nlohmann::json& root, const std::string& file) {
    audio_detail::JsonFields f(root, file, "");
    if (f.string("type", "effect") != "effect") f.fail("type", "expected \"effect\"");
    SynthEffect effect;
    effect.volume = f.number("volume", 1, 0, 4);
    // The upper bound is the largest 32-bit value, so the cast loses nothing.
    effect.seed = std::uint32_t(f.integer("seed", 1, 0, 0xFFFFFFFF));
    const nlohmann::json* layers = f.array("layers");
    if (!layers || layers->empty() || layers->size() > kMaxLayers)
        f.fail("layers", fmt::format("expected a list of 1 to {} layers", kMaxLayers));
    for (std::size_t i = 0; i < layers->size(); ++i)
        effect.layers.push_back(audio_detail::parseLayer(
            (*layers)[i], file, "/layers/" + std::to_string(i), audio_detail::LayerUse::Effect));
    f.rejectUnknown();
    return effect;
}

}  // namespace sf
