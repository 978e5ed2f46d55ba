#pragma once
// One synth layer read from JSON; shared by effect files and music instruments.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/synth.h"

namespace sf::audio_detail {

enum class LayerUse { Effect, Instrument };  // instruments take their frequency from the notes

SynthLayer parseLayer(const nlohmann::json& value, const std::string& file,
                      const std::string& pointer, LayerUse use);

}  // namespace sf::audio_detail
