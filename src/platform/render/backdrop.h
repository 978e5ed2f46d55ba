#pragma once
// A tiled, tinted texture filling the view at its entity's depth, far behind the play area. Its
// texture offset (in tiles) scrolls it; its tint is the material's "_TintColor".
#include "platform/core/component.h"

namespace sf {

class Backdrop : public Component {
    SF_COMPONENT(Backdrop)
public:
    SpriteRef texture;
    Color tint = Color::white();
    Vec2 textureOffset;
    float tileSize = 0;  // world units of one tile; 0 = the sprite's own size
    bool additive = false;
    static void describe(ClassBuilder<Backdrop>& c);
    // Material colour properties by name, as content and behaviours address them.
    void setMaterialColor(const std::string& property, Color c);
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace sf
