#pragma once
// Text style for Renderer::drawText and measureText.
#include <filesystem>

#include "platform/math/math.h"

namespace sf {

enum class TextAlign { Left, Centre, Right };

struct TextStyle {
    float size = 24;                    // pixel height of the em, logical pixels
    Color color = Color::white();       // its alpha fades the whole block, outline included
    TextAlign align = TextAlign::Left;  // draw position is the block's top-left/top-centre/top-right
    float outline = 0;                  // outline width in logical pixels, 0 for none
    Color outlineColor{0, 0, 0, 1};
    bool bold = false;
};

struct FontFiles {
    std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace sf
