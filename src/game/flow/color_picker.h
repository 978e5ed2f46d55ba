#pragma once
// Flickering colours for menu decorations: a sprite or a text takes a fresh random colour every
// tenth of a second (a sprite without `rand` takes one colour once).
#include "platform/core/entity.h"

namespace sf {

class SpriteRenderer;
class Text;

}  // namespace sf

namespace sf::game {

class ColorPicker : public Component {
    SF_COMPONENT(ColorPicker)
public:
    Ref<SpriteRenderer> _renderer;
    Ref<Text> text;
    bool rand = false;
    static void describe(ClassBuilder<ColorPicker>& c);
    void onStart() override;
    void ColorSwapper();
    void TextColorSwapper();
    // Hue in [0.1, 1], saturation in [0.1, 1.5] (clamped to 1), value 0.9.
    static Color randomColor();
};

}  // namespace sf::game
