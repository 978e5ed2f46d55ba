/*
 * onStart settles which widget to colour and whether to do so once or on a repeating timer; both
 * swappers then draw from randomColor. A sprite takes precedence, so when both references are set
 * the text keeps its colour.
 */
#include "game/flow/color_picker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"

namespace sf::game {

namespace {

constexpr double kPeriod = 0.1;

Color fromHsv(float h, float s, float v) {
    s = std::clamp(s, 0.0f, 1.0f);
    // The hue wraps at 1, so 1 gives the same red as 0, and is split into six sectors with f the
    // position inside one. Hue 0.5 at full saturation and value 0.9 gives sector 3 and f = 0,
    // hence (0, 0.9, 0.9), a cyan.
    const float hh = std::fmod(h, 1.0f) * 6;
    const int i = int(hh);
    const float f = hh - float(i), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

}  // namespace

void ColorPicker::describe(ClassBuilder<ColorPicker>& c) {
    c.field("_renderer", &ColorPicker::_renderer).field("text", &ColorPicker::text).field("rand", &ColorPicker::rand);
    c.method("ColorSwapper", &ColorPicker::ColorSwapper).method("TextColorSwapper", &ColorPicker::TextColorSwapper);
}

Color ColorPicker::randomColor() {
    // Because saturation is clamped at 1, over a third of the rolls (0.5 of a 1.4 range) come out
    // fully saturated.
    const float h = rng().range(0.1f, 1.0f), s = rng().range(0.1f, 1.5f);
    return fromHsv(h, s, 0.9f);
}

void ColorPicker::onStart() {
    // A set field means "this kind"; the entity's own widget is the one that flickers.
    if (_renderer)
        if (auto* own = getComponent<SpriteRenderer>()) _renderer = own;
    if (text)
        if (auto* own = getComponent<Text>()) text = own;
    // The timer finds its method by name, so these strings must match the names registered in
    // describe.
    if (rand && _renderer) invokeRepeating("ColorSwapper", kPeriod, kPeriod);
    else if (_renderer) ColorSwapper();
    else if (text) invokeRepeating("TextColorSwapper", kPeriod, kPeriod);
}

void ColorPicker::ColorSwapper() {
    if (_renderer) _renderer->color = randomColor();
}

void ColorPicker::TextColorSwapper() {
    if (text) text->color = randomColor();
}

}  // namespace sf::game
