// A sprite file through the parser and, when it parses, into an atlas.
#include <cstdint>
#include <string_view>

#include "platform/render/atlas.h"
#include "platform/render/sprite_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        sf::SpriteSheet sheet = sf::parseSpriteFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.sprite");
        sheet.name = "fuzz";
        sf::Atlas::build({sheet});
    } catch (const sf::SpriteError&) {
    }
    return 0;
}
