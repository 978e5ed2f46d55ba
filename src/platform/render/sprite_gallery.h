#pragma once
// A tool for content authors: lays out every sprite animation of the atlas (or those whose names
// start with `prefix`) in a grid of cells under its entity, each scaled to fit its cell.
#include <string>

#include "platform/core/component.h"

namespace sf {

class SpriteGallery : public Component {
    SF_COMPONENT(SpriteGallery)
public:
    std::string prefix;
    std::string exclude = "backdrop/";  // tiles far larger than a cell
    int columns = 10;
    float cell = 0.5f;  // world units
    static void describe(ClassBuilder<SpriteGallery>& c);
    void onStart() override;
};

}  // namespace sf
