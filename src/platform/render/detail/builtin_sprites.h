#pragma once
// Frames the atlas always holds, generated rather than drawn (internal to render/).
#include <vector>

#include "platform/render/sprite_sheet.h"

namespace sf::detail {

std::vector<SpriteSheet> builtinSheets();  // "builtin/white" and "builtin/dot"

}  // namespace sf::detail
