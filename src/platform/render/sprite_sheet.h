#pragma once
// Pixel-art sprite files (content/sprites/**.sprite): a palette and rows of characters per frame.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace sf {

// A content problem in a sprite file or folder; the message names the file (and line).
class SpriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

struct SpriteFrame {
    std::vector<Rgba8> pixels;  // width × height, row-major, top row first
};

struct SpriteAnim {
    std::string name;
    float fps = 8;
    bool loop = true;
    std::vector<SpriteFrame> frames;
};

struct PaletteEntry {
    char symbol;
    Rgba8 colour;
};

struct SpriteSheet {
    std::string name;  // path under content/sprites/ without ".sprite", e.g. "enemies/e1"
    int width = 0, height = 0;
    float ppu = 20;          // art pixels per world unit
    Vec2 pivot{0.5f, 0.5f};  // fraction of the frame, (0,0) = bottom-left
    std::vector<PaletteEntry> palette;
    std::vector<SpriteAnim> anims;  // in file order; never empty
};

// displayName is what errors start with ("content/sprites/ship.sprite:14: ..."). The returned
// sheet's name is left empty; loadSpriteFolder fills it in.
SpriteSheet parseSpriteFile(std::string_view text, std::string_view displayName);

// Every *.sprite file below dir, recursively, sorted by sprite name.
std::vector<SpriteSheet> loadSpriteFolder(const std::filesystem::path& dir);

}  // namespace sf
